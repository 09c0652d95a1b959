/*
 * Plain value structs with the colours and design-unit sizes of three form controls; each widget
 * takes a copy and scales the sizes itself. The defaulted equality compares a whole look member by
 * member.
 */
#pragma once

#include <QColor>

// Looks of the on-off switch, the provider sign-in button and the "or" divider (design units).
struct AppSwitchTheme {
    QColor trackOn = QColor::fromRgba(0xFF4A8FD4);
    QColor trackOff = QColor::fromRgba(0xFFE0E5E9);
    QColor knob = QColor::fromRgba(0xFFFFFFFF);
    QColor knobShadow = QColor::fromRgba(0x26000000); // black at 15 %
    // The knob fills the track less the inset on each side: 2 + 28 + 2 equals the height of 32,
    // and the radius of 16 is half of it, so the track is a full pill.
    double width = 52, height = 32, radius = 16, inset = 2, knobDiameter = 28;
    double shadowOffsetY = 2, shadowBlur = 4;
    int durationMs = 250;
    bool operator==(const AppSwitchTheme &) const = default;
};

struct SocialAuthButtonTheme {
    QColor background = QColor::fromRgba(0xFFFFFFFF);
    QColor border = QColor::fromRgba(0xFFE0E0E0);
    QColor label = QColor::fromRgba(0xDD000000);
    QColor highlight = QColor::fromRgba(0x14000000);
    // The button's painter clamps this radius to half its own height.
    double borderWidth = 1, radius = 30, paddingV = 13, imageSize = 20, gap = 10;
    double labelSizeTablet = 16, labelSize = 14;
    int labelWeight = 500;
    // The opacity the whole button is drawn at while loading.
    double loadingOpacity = 0.5;
    bool operator==(const SocialAuthButtonTheme &) const = default;
};

struct AuthDividerTheme {
    QColor line = QColor::fromRgba(0xFFE0E0E0);
    QColor label = QColor::fromRgba(0xFF9E9E9E);
    double thickness = 1, labelPadding = 16, labelSizeTablet = 16, labelSize = 14;
    int labelWeight = 500;
    bool operator==(const AuthDividerTheme &) const = default;
};
