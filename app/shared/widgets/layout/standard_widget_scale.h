#pragma once

class QWidget;

// Qt's standard widgets inside the scaled tree (labels, line edits, scroll areas) paint with their own font,
// which knows nothing of design units. The scale broadcast gives each of them its design font at the current
// scale: the font it was given (or the theme's text font when it was given none) is remembered once as the
// design size, so repeated broadcasts never compound. Kit widgets, and the standard widgets a kit control
// dresses itself, are left alone.
class StandardWidgetScale {
public:
    // Applies the current scale to `widget` when it is a standard widget.
    static void apply(QWidget *widget);
    // Marks `widget` as dressed by its kit control (its font follows the control's text style).
    static void setOwnedByControl(QWidget *widget);
    // The design pixel size remembered for `widget`, or 0 when none is.
    static double designPixelSize(const QWidget *widget);
};
