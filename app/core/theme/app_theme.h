#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>

// The fifteen text styles, in their fixed order (the index is the style's number).
enum class AppTextVariant {
    displayLarge, displayMedium, displaySmall,
    headlineLarge, headlineMedium, headlineSmall,
    titleLarge, titleMedium, titleSmall,
    bodyLarge, bodyMedium, bodySmall,
    labelLarge, labelMedium, labelSmall,
};
inline constexpr int appTextVariantCount = 15;
QString appTextVariantName(AppTextVariant variant);

// One text style: sizes in design units, weight as a font weight (100..900),
// line height as a multiple of the size.
struct AppTextStyle {
    QString fontFamily = QStringLiteral("lexend");
    double fontSize = 14;
    int fontWeight = 400;
    double letterSpacing = 0;
    double height = 1.0;
    QColor color;
    bool operator==(const AppTextStyle &) const = default;

    AppTextStyle withColor(QColor c) const { auto s = *this; s.color = c; return s; }
    AppTextStyle withSize(double v) const { auto s = *this; s.fontSize = v; return s; }
    AppTextStyle withWeight(int v) const { auto s = *this; s.fontWeight = v; return s; }
};

struct AppColorScheme {
    bool dark = false;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, surfaceContainerHighest, onSurfaceVariant;
    QColor outline, outlineVariant, shadow, scrim;
    QColor background, onBackground;
    bool operator==(const AppColorScheme &) const = default;
};

// Look of the standard controls (design units).
struct AppButtonTheme {
    QColor background, foreground, disabledBackground, disabledForeground, border;
    double borderWidth = 0, minWidth = 0, minHeight = 0, paddingH = 0, paddingV = 0, radius = 0;
    AppTextStyle label;
    bool operator==(const AppButtonTheme &) const = default;
};

struct AppComponentThemes {
    struct AppBar { QColor background, foreground, iconColor; double iconSize = 24; AppTextStyle title; bool operator==(const AppBar &) const = default; } appBar;
    struct Card { QColor color, shadow; double elevation = 2, margin = 8, radius = 16; bool operator==(const Card &) const = default; } card;
    AppButtonTheme filledButton, outlinedButton, textButton;
    struct IconButton { QColor foreground; double minSize = 48, iconSize = 24; bool operator==(const IconButton &) const = default; } iconButton;
    struct Fab { QColor background, foreground; double elevation = 4, radius = 16; bool operator==(const Fab &) const = default; } fab;
    struct Input { QColor fill, border, focusedBorder, errorBorder; double contentPadding = 16, radius = 12; AppTextStyle label, hint; bool operator==(const Input &) const = default; } input;
    struct Chip { QColor background, deleteIcon, disabled, selected, secondarySelected; double labelPaddingH = 12, labelPaddingV = 4, padding = 4, radius = 16; AppTextStyle label; bool operator==(const Chip &) const = default; } chip;
    struct NavBar { QColor background, selected, unselected; double elevation = 8, selectedIconSize = 28, unselectedIconSize = 24; AppTextStyle selectedLabel, unselectedLabel; bool operator==(const NavBar &) const = default; } bottomNav, navRail;
    struct Dialog { QColor background; double elevation = 8, radius = 20; AppTextStyle title, content; bool operator==(const Dialog &) const = default; } dialog;
    struct BottomSheet { QColor background; double elevation = 16, radius = 20; bool operator==(const BottomSheet &) const = default; } bottomSheet;
    struct Divider { QColor color; double thickness = 1, space = 16; bool operator==(const Divider &) const = default; } divider;
    struct Progress { QColor color, track; bool operator==(const Progress &) const = default; } progress;
    struct Slider { QColor active, inactive, overlay; AppTextStyle valueText; bool operator==(const Slider &) const = default; } slider;
    struct Toggle { QColor thumbOn, thumbOff, trackOn, trackOff, fill, check; double radius = 0; bool operator==(const Toggle &) const = default; } switchTheme, checkbox, radio;
    struct Tooltip { QColor background; double radius = 8, paddingH = 12, paddingV = 8; AppTextStyle text; bool operator==(const Tooltip &) const = default; } tooltip;
    struct SnackBar {
        QColor background;
        double radius = 8;
        AppTextStyle text;
        bool floating = true;
        std::optional<double> width; // unset: the window less the floating margins
        bool operator==(const SnackBar &) const = default;
    } snackBar;
    bool operator==(const AppComponentThemes &) const = default;
};

// The application theme: a plain value. Kit widgets read it from the nearest installed scope (ThemeScope).
struct AppTheme {
    AppColorScheme colorScheme;
    QString fontFamily = QStringLiteral("lexend");
    std::array<AppTextStyle, appTextVariantCount> textStyles;
    // Derived colours the controls read.
    QColor primaryColor, cardColor, scaffoldBackgroundColor, iconColor, disabledColor, dividerColor, hintColor;
    AppComponentThemes components;

    const AppTextStyle &textStyle(AppTextVariant v) const { return textStyles[static_cast<size_t>(v)]; }
    bool operator==(const AppTheme &) const = default;

    static AppTheme lightTheme();
    static AppTheme darkTheme();
};
