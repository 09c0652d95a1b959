#pragma once

#include <QList>
#include <QStringList>

class QWidget;

// The keyboard's view of a shown window: the widgets Tab stops on, in the order forward Tab visits them, one
// lap from the window itself. A stop takes Tab focus, is visible and enabled, and hands its focus to no proxy
// (the proxy is the stop).
// With `scope`, only the stops in it (itself included), such as an open dialog's.
QList<QWidget *> tabStops(QWidget *window, const QWidget *scope = nullptr);

// Each stop of `window`'s Tab chain that a screen reader would announce without a name, described by its
// class, object name and parents, so a failing check says where it is.
QStringList unnamedTabStops(QWidget *window, const QWidget *scope = nullptr);

// Stops a screen reader cannot tell apart: two or more of one group (the nearest enclosing widget with a name of
// its own, else the window) with one name and one description, each set described as its name and its stops.
QStringList sameNamedTabStops(QWidget *window, const QWidget *scope = nullptr);
