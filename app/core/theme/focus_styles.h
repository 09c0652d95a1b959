#pragma once

#include <QColor>

#include <optional>

class QWidget;

// Border of a focus ring: its width in design units and its colour.
struct FocusRingSide {
    double width = 0;
    QColor color;
    bool operator==(const FocusRingSide &) const = default;
};

// The two keyboard-focus looks: a ring (onSurface border) and an overlay (primary at 20 %). Both show only while
// the focus is visible: it came from the keyboard (Tab, Shift+Tab, a shortcut) or a key was pressed on the
// focused control. Focus set by code (a dialog focusing its first control) or by the mouse shows nothing.
class FocusStyles {
public:
    // 2 units of the scheme's onSurface while `widget` has visible keyboard focus; no side otherwise.
    static std::optional<FocusRingSide> ring(const QWidget *widget);
    static std::optional<QColor> overlay(const QWidget *widget);
    static bool isFocusVisible(const QWidget *widget);
    // Starts following where focus comes from, for the whole application; later calls do nothing.
    static void trackFocusSources();
};
