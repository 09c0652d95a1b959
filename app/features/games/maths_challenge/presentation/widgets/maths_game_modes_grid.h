/*
 * Declares the hub's mode grid: a scaled widget that holds the two mode tiles, reports its height
 * for a given width and places the tiles itself in placeChildren.
 */
#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>

class AppPressedContainer;

// The hub's two mode tiles side by side: Solo Practice and Speed Race.
class MathsGameModesGrid : public ScaledWidget {
    Q_OBJECT
public:
    MathsGameModesGrid(std::function<void()> onSolo, std::function<void()> onRace, QWidget *parent = nullptr);

    AppPressedContainer *soloTile() const { return m_solo; }
    AppPressedContainer *raceTile() const { return m_race; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    // Because hasHeightForWidth returns true, a parent layout asks for the height at the width it
    // gives.
    int heightForWidth(int width) const override;

protected:
    void scaleChanged() override;

private:
    AppPressedContainer *m_solo;
    AppPressedContainer *m_race;
    void placeChildren() override;
};
