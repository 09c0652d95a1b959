#pragma once

#include <QPointF>
#include <QRectF>

// The answer row across a game view of width W: centred, at most 600 wide, with an inner padding of 32
// (16 below a width of 600) and one equal slot per choice. The thrown star starts at a slot's centre, so
// this one layout serves both the buttons and the star.
struct AnswerRowLayout {
    static constexpr double kMaxWidth = 600;
    static constexpr double kStarLift = 80;

    double viewWidth = 0;
    int count = 0;

    double rowWidth() const { return viewWidth <= kMaxWidth ? viewWidth : kMaxWidth; }
    double rowLeft() const { return (viewWidth - rowWidth()) / 2; }
    double padding() const { return viewWidth >= kMaxWidth ? 32 : 16; }
    double slotWidth() const { return count > 0 ? (rowWidth() - 2 * padding()) / count : 0; }
    // The x of slot `index` (-1 is one slot left of the first); the view's middle without choices.
    double slotCentreX(int index) const
    {
        if (count == 0)
            return viewWidth / 2;
        return rowLeft() + padding() + index * slotWidth() + slotWidth() / 2;
    }
    // Where a star thrown from slot `index` starts in a view `viewHeight` high.
    QPointF starStart(int index, double viewHeight) const { return {slotCentreX(index), viewHeight - kStarLift}; }
};
