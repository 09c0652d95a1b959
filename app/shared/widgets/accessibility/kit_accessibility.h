#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

// What assistive technology is told about a painted kit control that is no plain pressable: its role and
// checked state (a switch), or that it is left out (a caption its field already announces).
class KitAccessibility {
public:
    static void setRole(QWidget *widget, QAccessible::Role role);
    static bool hasRole(const QWidget *widget);
    static void setChecked(QWidget *widget, bool checked);
    // Leaves `widget` out of what assistive technology reads (a caption that its field already announces).
    static void hide(QWidget *widget);
    static bool isHidden(const QWidget *widget);
    // What `widget` is described by, beside its `name`: its own description, else its tooltip as plain words (a
    // tooltip may be rich text), unless that only says the name again.
    static QString description(const QWidget *widget, const QString &name);
    // Has `first` read before its siblings wherever it is stacked (a header drawn over the page it heads).
    static void readFirst(QWidget *first);
};
