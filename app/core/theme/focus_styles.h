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

// The two keyboard-focus looks: a ring (onSurface border) and an overlay (primary at 20 %).
class FocusStyles {
public:
    // 2 units of the scheme's onSurface while `widget` has keyboard focus; no side otherwise.
    static std::optional<FocusRingSide> ring(const QWidget *widget);
    static std::optional<QColor> overlay(const QWidget *widget);
};
