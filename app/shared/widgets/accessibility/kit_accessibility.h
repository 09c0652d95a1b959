#pragma once

#include <QAccessible>

class QWidget;

// What assistive technology is told about a painted kit control: its role, and its selected or checked
// state, which Qt's generic widget description cannot know.
class KitAccessibility {
public:
    static void setRole(QWidget *widget, QAccessible::Role role);
    static void setSelected(QWidget *widget, bool selected);
    static void setChecked(QWidget *widget, bool checked);
    // Leaves `widget` out of what assistive technology reads (a caption that its field already announces).
    static void hide(QWidget *widget);
    static bool isHidden(const QWidget *widget);
};
