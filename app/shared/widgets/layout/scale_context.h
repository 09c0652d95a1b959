#pragma once

#include <QEvent>

class QWidget;

// Our own per-subtree scale. Kit widgets work in design units; a widget's scale is the product of the
// factors set on it and its ancestors (`DesktopScale` sets the window factor, `FitToHeight` nests its own).
class ScaleContext {
public:
    static double scaleOf(const QWidget *widget);
    // Sets the factor that `widget` applies to itself and its subtree, and broadcasts the change.
    static void setFactor(QWidget *widget, double factor);
    static double factorOf(const QWidget *widget); // 1 when none is set
    // Tells `root` and every widget below it that its scale may have changed.
    static void broadcast(QWidget *root);
    static QEvent::Type eventType();
    // Design units to pixels for `widget`.
    static double pxf(const QWidget *widget, double design) { return design * scaleOf(widget); }
    static int px(const QWidget *widget, double design);
};
