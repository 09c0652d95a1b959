#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// The keyboard's view of a shown window: the widgets Tab stops on, in the order forward Tab visits them, one
// lap from the window itself. A stop takes Tab focus, is visible and enabled, and hands its focus to no proxy
// (the proxy is the stop).
// With `scope`, only the stops in it (itself included), such as an open dialog's.
QList<QWidget *> tabStops(QWidget *window, const QWidget *scope = nullptr);

// What assistive technology reads as `w`'s name (a visible label counts).
QString accessibleNameOf(QWidget *w);

// Each stop of `window`'s Tab chain that a screen reader would announce without a name, described by its
// class, object name and parents, so a failing check says where it is.
QStringList unnamedTabStops(QWidget *window, const QWidget *scope = nullptr);

// Stops a screen reader cannot tell apart: two or more of one group (the nearest enclosing widget with a name of
// its own, else the window) with one name and one description, each set described as its name and its stops.
QStringList sameNamedTabStops(QWidget *window, const QWidget *scope = nullptr);

// What a screen reader would hear wrong in `root`'s accessible tree (hidden parts aside), each described by its
// role, name and widget: a button that offers no press action, unless its name is in `offButtons` (a form's
// submit waiting for its fields), which must be a disabled button; a button that reads as off yet takes a press;
// a switch that offers no toggle; a part named by the code of an icon drawn under `root`; a name of symbols only
// (a decoration read aloud); one thing read twice: a part inside a part of the same name that is no control, or a
// text whose words a part around it already reads (a named card, notice or dialog whose text is not hidden);
// a dialog with no name, or inside another dialog; a text or control read after one drawn below it in the same
// column; a part that reports the focus while another widget has it; and two controls of one dialog (or of the
// page) with one name and one description, which a listener cannot tell apart.
QStringList accessibleTreeFaults(QWidget *root, const QStringList &offButtons = {});
