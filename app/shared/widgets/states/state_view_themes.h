/*
 * Plain value sets of defaulted colours and design sizes for the stand-by views: the empty state's
 * message, button and spacing, and the shimmer's light and dark base and highlight colours with
 * its period in milliseconds.
 */
#pragma once

#include <QColor>

// Looks of the stand-by views (design units; "a : b" pairs as tablet and narrower values).
struct AppEmptyStateTheme {
    QColor message = QColor::fromRgba(0xFF9E9E9E);
    QColor button = QColor::fromRgba(0xFF2196F3);
    QColor buttonEdge = QColor::fromRgba(0xFF1565C0);
    QColor buttonLabel = QColor::fromRgba(0xFFFFFFFF);
    double paddingTablet = 64, padding = 32, imageTablet = 250, image = 180, gapTablet = 32, gap = 24;
    double messageSizeTablet = 22, buttonGap = 24, buttonWidth = 200, buttonRadius = 24, buttonDepth = 6;
    double buttonPaddingV = 16;
    // The defaulted comparison checks every field, so a change to any one of them makes two themes
    // unequal.
    bool operator==(const AppEmptyStateTheme &) const = default;
};

struct AppShimmerTheme {
    QColor lightBase = QColor::fromRgba(0xFFE0E0E0), lightHighlight = QColor::fromRgba(0xFFF5F5F5);
    QColor darkBase = QColor::fromRgba(0xFF424242), darkHighlight = QColor::fromRgba(0xFF616161);
    int periodMs = 1500;
    bool operator==(const AppShimmerTheme &) const = default;
};
