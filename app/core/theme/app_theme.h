/*
 * Declares the theme as a value type made of a colour scheme, fifteen text styles indexed by
 * AppTextVariant, derived colours, per-control look structs, motion and spacing. Every struct here
 * defaults operator==, so two themes compare equal only when each nested colour, size and style
 * matches. Text styles are adjusted through with* helpers that return changed copies. lightTheme
 * and darkTheme are the two factories that fill it.
 */
#pragma once

#include "app/core/theme/app_motion.h"

#include <QColor>
#include <QMarginsF>
#include <QString>

#include <array>
#include <optional>

// The fifteen text styles, in their fixed order (the index is the style's number).
enum class AppTextVariant {
    // Enumerator order is the index into textStyles and into appTextVariantName's table, so a new
    // variant means changing this enum, the count, makeTextStyles and that table together.
    displayLarge, displayMedium, displaySmall,
    headlineLarge, headlineMedium, headlineSmall,
    titleLarge, titleMedium, titleSmall,
    bodyLarge, bodyMedium, bodySmall,
    labelLarge, labelMedium, labelSmall,
};
// Kept equal to the number of enumerators by hand; it sizes the textStyles array and bounds
// appTextVariantName.
inline constexpr int appTextVariantCount = 15;
// Returns the enumerator's own spelling, or an empty string for a value outside 0..14.
QString appTextVariantName(AppTextVariant variant);

// One text style: sizes in design units, weight as a font weight (100..900),
// line height as a multiple of the size.
struct AppTextStyle {
    // A family key as AppFonts::font reads it; lexend maps to the Lexend family with the emoji
    // fallback.
    QString fontFamily = QStringLiteral("lexend");
    double fontSize = 14;
    int fontWeight = 400;
    double letterSpacing = 0;
    // At size 14, a height of 1.4 gives a line of 19.6 units.
    double height = 1.0;
    QColor color;
    bool operator==(const AppTextStyle &) const = default;

    // Each with* returns a changed copy, so calls chain: withSize(18).withWeight(700) leaves the
    // source style untouched.
    AppTextStyle withColor(QColor c) const { auto s = *this; s.color = c; return s; }
    AppTextStyle withSize(double v) const { auto s = *this; s.fontSize = v; return s; }
    AppTextStyle withWeight(int v) const { auto s = *this; s.fontWeight = v; return s; }
};

struct AppColorScheme {
    // makeComponents reads this flag to choose the input fill, divider colour and progress track.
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

// A size that differs between windows of the tablet class and narrower ones.
struct TabletPair {
    double tablet = 0;
    double narrow = 0;
    // isTablet picks the first value: bottomMargin{32, 24}.pick(false) is 24.
    double pick(bool isTablet) const { return isTablet ? tablet : narrow; }
    bool operator==(const TabletPair &) const = default;
};

// Look of the standard controls (design units).
struct AppButtonTheme {
    QColor background, foreground, disabledBackground, disabledForeground, border;
    // All zero by default; the button helper in app_theme.cpp sets every one of them.
    double borderWidth = 0, minWidth = 0, minHeight = 0, paddingH = 0, paddingV = 0, radius = 0;
    AppTextStyle label;
    bool operator==(const AppButtonTheme &) const = default;
};

struct AppComponentThemes {
    // Each nested struct is filled by a positional brace list in app_theme.cpp, so reordering its
    // fields silently moves values between them.
    struct AppBar { QColor background, foreground, iconColor; double iconSize = 24; AppTextStyle title; bool operator==(const AppBar &) const = default; } appBar;
    struct Card { QColor color, shadow; double elevation = 2, margin = 8, radius = 16; bool operator==(const Card &) const = default; } card;
    AppButtonTheme filledButton, outlinedButton, textButton;
    struct IconButton { QColor foreground; double minSize = 48, iconSize = 24; bool operator==(const IconButton &) const = default; } iconButton;
    struct Fab { QColor background, foreground; double elevation = 4, radius = 16; bool operator==(const Fab &) const = default; } fab;
    struct Input { QColor fill, border, focusedBorder, errorBorder; double contentPadding = 16, radius = 12; AppTextStyle label, hint; bool operator==(const Input &) const = default; } input;
    struct Chip { QColor background, deleteIcon, disabled, selected, secondarySelected; double labelPaddingH = 12, labelPaddingV = 4, padding = 4, radius = 16; AppTextStyle label; bool operator==(const Chip &) const = default; } chip;
    // One type serves both navigation styles; the theme fills the rail as a copy of the bottom
    // bar.
    struct NavBar { QColor background, selected, unselected; double elevation = 8, selectedIconSize = 28, unselectedIconSize = 24; AppTextStyle selectedLabel, unselectedLabel; bool operator==(const NavBar &) const = default; } bottomNav, navRail;
    struct Dialog { QColor background; double elevation = 8, radius = 20; AppTextStyle title, content; bool operator==(const Dialog &) const = default; } dialog;
    struct BottomSheet { QColor background; double elevation = 16, radius = 20; bool operator==(const BottomSheet &) const = default; } bottomSheet;
    struct Divider { QColor color; double thickness = 1, space = 16; bool operator==(const Divider &) const = default; } divider;
    struct Progress { QColor color, track; bool operator==(const Progress &) const = default; } progress;
    struct Slider { QColor active, inactive, overlay; AppTextStyle valueText; bool operator==(const Slider &) const = default; } slider;
    // One type for switch, checkbox and radio; each fills a different subset and leaves the other
    // colours invalid.
    struct Toggle { QColor thumbOn, thumbOff, trackOn, trackOff, fill, check; double radius = 0; bool operator==(const Toggle &) const = default; } switchTheme, checkbox, radio;
    struct Tooltip { QColor background; double radius = 8, paddingH = 12, paddingV = 8; AppTextStyle text; bool operator==(const Tooltip &) const = default; } tooltip;
    struct SnackBar {
        QColor background;
        double radius = 8;
        AppTextStyle text;
        // Neither theme factory changes this, so both themes get floating snack bars.
        bool floating = true;
        std::optional<double> width; // unset: the window less the floating margins
        bool operator==(const SnackBar &) const = default;
    } snackBar;

    // The kit's own controls (design units; colours resolved for the theme).
    struct KitButton { // AppButton
        QColor background, foreground, disabledBackground, disabledForeground, outline, pressedInk;
        // These sizes are used as they are: addKitComponents sets only the colours and the label.
        double height = 50, radius = 12, paddingH = 24, outlineWidth = 1.5;
        AppTextStyle label;
        bool operator==(const KitButton &) const = default;
    } appButton;
    struct OptionsBlock { // OptionsBlock and its rows
        QColor titleColor, face, edge, rowFill, rowBorder, rowText, chevron, tapHighlight;
        int titleWeight = 700, rowTextWeight = 500;
        double titleSizeTablet = 24, rowTextSizeTablet = 22;
        // Pairs are {tablet, narrow}, so the block's radius is 32 on tablets and 24 otherwise.
        TabletPair bottomMargin{32, 24}, titleGap{16, 12}, radius{32, 24}, depth{6, 4};
        // QMarginsF takes left, top, right, bottom, so the wide padding is 24 on three sides and
        // 12 at the bottom.
        QMarginsF padding{24, 24, 24, 12}, paddingNarrow{16, 16, 16, 4};
        TabletPair rowGap{16, 12}, rowRadius{20, 16}, rowBorderWidth{3, 2};
        QMarginsF rowPadding{24, 16, 24, 16}, rowPaddingNarrow{16, 10, 16, 10};
        TabletPair iconSize{32, 24}, iconGap{20, 14}, chevronSize{28, 20};
        bool operator==(const OptionsBlock &) const = default;
    } optionsBlock;
    struct LoadingDialog { // the blocking dialog route's card
        QColor card, spinner, title, message;
        double width = 280, radius = 16, spinnerSize = 36, spinnerStroke = 4, titleGap = 24, messageGap = 8;
        QMarginsF padding = QMarginsF(24, 32, 24, 32);
        AppTextStyle titleStyle, messageStyle;
        bool operator==(const LoadingDialog &) const = default;
    } loadingDialog;
    struct DialogRoute { // the barrier of a dialog route
        QColor barrier;
        bool operator==(const DialogRoute &) const = default;
    } dialogRoute;
    struct LoadingCard { // AppLoadingCard, the modal progress card
        QColor card, shadow, spinner, message;
        double maxWidth = 240, padding = 32, radius = 20, shadowOffsetY = 4, shadowBlur = 20, spinnerSize = 50,
               messageGap = 24, spinnerOpacity = 0.6;
        AppTextStyle messageStyle;
        bool operator==(const LoadingCard &) const = default;
    } loadingCard;
    bool operator==(const AppComponentThemes &) const = default;
};

// The application theme: a plain value. Kit widgets read it from the nearest installed scope (ThemeScope).
struct AppTheme {
    AppColorScheme colorScheme;
    QString fontFamily = QStringLiteral("lexend");
    // A bare AppTheme{} has every variant at 14 and weight 400 with an invalid colour until a
    // factory fills the array.
    std::array<AppTextStyle, appTextVariantCount> textStyles;
    // Derived colours the controls read.
    QColor primaryColor, cardColor, scaffoldBackgroundColor, iconColor, disabledColor, dividerColor, hintColor;
    AppComponentThemes components;
    // Each theme carries its own timings, but the instant-animation switch in AppMotion is
    // process-wide and not part of this value.
    AppMotion motion;
    AppSpacing spacing;

    // Indexes by the enum's number with no range check, so only the fifteen declared variants are
    // valid arguments.
    const AppTextStyle &textStyle(AppTextVariant v) const { return textStyles[static_cast<size_t>(v)]; }
    bool operator==(const AppTheme &) const = default;

    static AppTheme lightTheme();
    static AppTheme darkTheme();
};
