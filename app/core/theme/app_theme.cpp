/*
 * Builds the light and dark AppTheme values from literal colours and a few shared helpers.
 * lightTheme fills the colour scheme, the fifteen text styles and the derived colours. It then
 * fills the standard component looks through makeComponents, and finally the kit controls through
 * addKitComponents, which reads the derived colours and text styles and so has to run last.
 * darkTheme starts from a complete light theme and overrides the scheme colours that differ. It
 * then rebuilds text styles and components against the dark values, so anything it does not
 * override stays as in the light theme.
 */
#include "app/core/theme/app_theme.h"

#include "app/core/theme/app_colors.h"

namespace {
// Takes an ARGB value with alpha in the top byte; fromRgba keeps that alpha rather than forcing
// the colour opaque.
QColor argb(QRgb v) { return QColor::fromRgba(v); }

// Every style built here keeps the struct's default family key, lexend; only size, weight,
// spacing, line height and colour vary.
AppTextStyle style(double size, int weight, double spacing, double height, QColor color)
{
    AppTextStyle s;
    s.fontSize = size;
    s.fontWeight = weight;
    s.letterSpacing = spacing;
    s.height = height;
    s.color = color;
    return s;
}

// Entry order must match AppTextVariant, because textStyle indexes this array by the enum's
// number. The small title, body and label styles take the secondary colour, and every other style
// takes the main one.
std::array<AppTextStyle, appTextVariantCount> makeTextStyles(QColor main, QColor secondary)
{
    return {
        style(32, 700, -0.5, 1.2, main),  // displayLarge
        style(28, 700, -0.5, 1.2, main),  // displayMedium
        style(24, 700, -0.3, 1.2, main),  // displaySmall
        style(22, 600, -0.2, 1.3, main),  // headlineLarge
        style(20, 600, -0.15, 1.3, main), // headlineMedium
        style(18, 600, 0, 1.3, main),     // headlineSmall
        style(16, 600, 0, 1.4, main),     // titleLarge
        style(14, 600, 0.1, 1.4, main),   // titleMedium
        style(12, 600, 0.1, 1.4, secondary), // titleSmall
        style(16, 400, 0.15, 1.5, main),  // bodyLarge
        style(14, 400, 0.25, 1.5, main),  // bodyMedium
        style(12, 400, 0.4, 1.5, secondary), // bodySmall
        style(14, 600, 0.5, 1.4, main),   // labelLarge
        style(12, 600, 0.5, 1.4, secondary), // labelMedium
        style(11, 500, 0.5, 1.4, secondary), // labelSmall
    };
}

// The disabled colours are the same fixed greys for every button in both themes; only the
// arguments differ per button.
AppButtonTheme button(QColor bg, QColor fg, QColor border, double borderWidth, double minW, double minH, double padH,
                      double padV, double radius, AppTextStyle label)
{
    AppButtonTheme b;
    b.background = bg;
    b.foreground = fg;
    b.disabledBackground = AppColors::grey300();
    b.disabledForeground = AppColors::grey500();
    b.border = border;
    b.borderWidth = borderWidth;
    b.minWidth = minW;
    b.minHeight = minH;
    b.paddingH = padH;
    b.paddingV = padV;
    b.radius = radius;
    b.label = label;
    return b;
}

// Components of both themes; `accent` is where the dark theme uses its lighter blue.
AppComponentThemes makeComponents(const AppColorScheme &cs, QColor accent, QColor surface, QColor main, QColor secondary)
{
    // Called once per theme with that theme's scheme, accent and text colours; the light theme
    // passes cs.primary as its accent.
    AppComponentThemes c;
    c.appBar = {surface, main, secondary, 24, style(20, 600, -0.15, 1.3, main)};
    c.card = {surface, AppColors::withOpacity(AppColors::black(), 0.12), 2, 8, 16};
    // Brace lists fill the nested structs' fields in declaration order, so each number lands in
    // the field at that position. For filledButton, 120 and 48 are minWidth and minHeight, 24 and
    // 12 the padding, and 24 the radius. A default QColor ({}) is an invalid colour, used where a
    // control has no fill or border.
    c.filledButton = button(cs.primary, AppColors::white(), {}, 0, 120, 48, 24, 12, 24, style(16, 600, 0.5, 1.4, AppColors::white()));
    c.outlinedButton = button({}, accent, accent, 2, 120, 48, 24, 12, 24, style(16, 600, 0.5, 1.4, accent));
    c.textButton = button({}, accent, {}, 0, 88, 36, 16, 8, 8, style(14, 600, 0.5, 1.4, accent));
    c.iconButton = {secondary, 48, 24};
    c.fab = {cs.secondary, AppColors::white(), 4, 16};
    // cs.dark picks between two input fills, so the same helper serves both themes; the divider
    // and progress track below branch the same way.
    c.input = {cs.dark ? argb(0xFF334155) : AppColors::grey50(), AppColors::grey300(), accent, cs.error, 16, 12,
               style(14, 400, 0, 1.4, secondary), style(14, 400, 0, 1.4, AppColors::grey500())};
    c.chip = {AppColors::grey100(), secondary, AppColors::grey300(), AppColors::withOpacity(cs.primary, 0.2),
              AppColors::withOpacity(cs.secondary, 0.2), 12, 4, 4, 16, style(12, 600, 0, 1.4, main)};
    c.bottomNav = {surface, accent, AppColors::grey500(), 8, 28, 24, style(12, 600, 0, 1.4, accent),
                   style(11, 400, 0, 1.4, AppColors::grey500())};
    // The rail is a copy of the bottom bar that differs only in elevation, 0 instead of 8.
    c.navRail = c.bottomNav;
    c.navRail.elevation = 0;
    c.dialog = {surface, 8, 20, style(20, 600, 0, 1.3, main), style(14, 400, 0, 1.5, secondary)};
    c.bottomSheet = {surface, 16, 20};
    c.divider = {cs.dark ? AppColors::grey800() : AppColors::grey300(), 1, 16};
    c.progress = {accent, cs.dark ? AppColors::grey800() : AppColors::grey100()};
    c.slider = {accent, AppColors::grey300(), AppColors::withOpacity(accent, 0.2), style(12, 600, 0, 1.4, AppColors::white())};
    // Toggle fields go thumbOn, thumbOff, trackOn, trackOff, fill, check, radius; switch, checkbox
    // and radio each fill a different subset and leave the rest invalid.
    c.switchTheme = {accent, AppColors::grey300(), AppColors::withOpacity(accent, 0.5), AppColors::grey300(), {}, {}, 0};
    c.checkbox = {{}, {}, {}, {}, accent, AppColors::white(), 4};
    c.radio = {accent, AppColors::grey500(), {}, {}, accent, {}, 0};
    c.tooltip = {AppColors::grey900(), 8, 12, 8, style(12, 400, 0, 1.4, AppColors::white())};
    // Set field by field, so floating and width keep their struct defaults.
    c.snackBar.background = AppColors::grey900();
    c.snackBar.radius = 8;
    c.snackBar.text = style(14, 400, 0, 1.4, AppColors::white());
    return c;
}
// The kit's own controls; they read the derived colours, so the theme's colours are set first.
void addKitComponents(AppTheme &t)
{
    // References into t, so the writes below land in the theme itself.
    AppComponentThemes &c = t.components;
    const AppColorScheme &cs = t.colorScheme;

    c.appButton.background = t.primaryColor;
    c.appButton.foreground = AppColors::white();
    c.appButton.disabledBackground = AppColors::withOpacity(t.disabledColor, 0.12);
    c.appButton.disabledForeground = t.disabledColor;
    c.appButton.outline = t.primaryColor;
    c.appButton.pressedInk = AppColors::withOpacity(AppColors::white(), 0.12);
    // Starts from titleLarge, which makeTextStyles already sets to 16 and 600, so in effect only
    // the white colour changes it.
    c.appButton.label = t.textStyle(AppTextVariant::titleLarge).withSize(16).withWeight(600).withColor(AppColors::white());

    // The options block uses fixed colours rather than scheme colours, so it looks the same in
    // both themes.
    c.optionsBlock.titleColor = AppColors::black();
    c.optionsBlock.face = argb(0xDEFFFFFF);
    c.optionsBlock.edge = argb(0xFFD7DBE0);
    c.optionsBlock.rowFill = AppColors::white();
    c.optionsBlock.rowBorder = argb(0xFFE2E8F0);
    c.optionsBlock.rowText = argb(0xFF3B444F);
    c.optionsBlock.chevron = AppColors::grey400();
    c.optionsBlock.tapHighlight = AppColors::withOpacity(AppColors::black(), 0.06);

    c.loadingDialog.card = AppColors::white();
    c.loadingDialog.spinner = cs.primary;
    c.loadingDialog.title = AppColors::grey900();
    c.loadingDialog.message = AppColors::grey500();
    // headlineSmall is already 18, so withSize(18) changes nothing and only the weight rises from
    // 600 to 700.
    c.loadingDialog.titleStyle = t.textStyle(AppTextVariant::headlineSmall).withSize(18).withWeight(700);
    c.loadingDialog.messageStyle = t.textStyle(AppTextVariant::bodyMedium).withSize(14);

    c.dialogRoute.barrier = AppColors::black54();

    c.loadingCard.card = AppColors::white();
    c.loadingCard.shadow = AppColors::withOpacity(AppColors::black(), 0.1);
    // Unlike the loading dialog's spinner, which follows cs.primary, this spinner uses a fixed
    // colour in both themes.
    c.loadingCard.spinner = AppColors::blue();
    c.loadingCard.message = AppColors::black87();
    c.loadingCard.messageStyle = t.textStyle(AppTextVariant::bodyLarge).withSize(16).withWeight(400);
}
} // namespace

QString appTextVariantName(AppTextVariant variant)
{
    static const char *const names[] = {"displayLarge", "displayMedium", "displaySmall", "headlineLarge",
                                        "headlineMedium", "headlineSmall", "titleLarge", "titleMedium",
                                        "titleSmall", "bodyLarge", "bodyMedium", "bodySmall",
                                        "labelLarge", "labelMedium", "labelSmall"};
    const int i = static_cast<int>(variant);
    // A value outside 0..14, as from casting an arbitrary integer to the enum, yields an empty
    // string instead of reading past the table.
    return i >= 0 && i < appTextVariantCount ? QString::fromLatin1(names[i]) : QString();
}

AppTheme AppTheme::lightTheme()
{
    // Starts from a default theme, so motion, spacing and fontFamily keep their struct defaults.
    AppTheme t;
    AppColorScheme &cs = t.colorScheme;
    cs.dark = false;
    cs.primary = argb(0xFF1A5FAB);
    cs.onPrimary = AppColors::white();
    cs.primaryContainer = argb(0xFF4A8FD4);
    cs.onPrimaryContainer = argb(0xFF134A89);
    cs.secondary = argb(0xFFEE9B2D);
    cs.onSecondary = AppColors::white();
    cs.secondaryContainer = argb(0xFFFFE0B2);
    cs.onSecondaryContainer = argb(0xFF8A5000);
    cs.tertiary = argb(0xFF9B59B6);
    cs.onTertiary = AppColors::white();
    cs.error = argb(0xFFE74C3C);
    cs.onError = AppColors::white();
    cs.errorContainer = argb(0xFFFFDAD6);
    cs.onErrorContainer = argb(0xFF93000A);
    cs.surface = AppColors::white();
    cs.onSurface = AppColors::grey900();
    cs.surfaceContainerHighest = AppColors::grey100();
    cs.onSurfaceVariant = AppColors::grey800();
    cs.outline = AppColors::grey300();
    cs.outlineVariant = AppColors::grey100();
    cs.shadow = argb(0x42000000);
    cs.scrim = argb(0x80000000);
    cs.background = AppColors::white();
    cs.onBackground = AppColors::black();

    // The main and secondary text colours here are passed again to makeComponents, so control text
    // matches the text styles.
    t.textStyles = makeTextStyles(AppColors::grey900(), AppColors::grey800());
    // addKitComponents reads primaryColor and disabledColor, so these derived colours must be set
    // before it runs.
    t.primaryColor = cs.primary;
    t.cardColor = cs.surface;
    t.scaffoldBackgroundColor = cs.surface;
    t.iconColor = AppColors::grey800();
    // The usual neutral greys of a light theme: black at 38 % for disabled, at 12 % for dividers.
    t.disabledColor = argb(0x61000000);
    t.dividerColor = argb(0x1F000000);
    t.hintColor = AppColors::grey500();
    t.components = makeComponents(cs, cs.primary, cs.surface, AppColors::grey900(), AppColors::grey800());
    // Has to follow makeComponents, which replaces the whole components struct and would otherwise
    // wipe the kit entries.
    addKitComponents(t);
    return t;
}

AppTheme AppTheme::darkTheme()
{
    // Copies the whole light theme, so primary, secondary, tertiary, error, shadow, scrim,
    // primaryColor and hintColor stay as they are in light.
    AppTheme t = lightTheme();
    AppColorScheme &cs = t.colorScheme;
    cs.dark = true;
    cs.primaryContainer = argb(0xFF134A89);
    cs.onPrimaryContainer = argb(0xFF4A8FD4);
    cs.secondaryContainer = argb(0xFF8A5000);
    cs.onSecondaryContainer = argb(0xFFFFE0B2);
    cs.errorContainer = argb(0xFF93000A);
    cs.onErrorContainer = argb(0xFFFFDAD6);
    cs.surface = AppColors::grey900();
    cs.onSurface = AppColors::white();
    cs.background = argb(0xFF121212);
    cs.onBackground = AppColors::white();
    cs.outline = AppColors::grey500();
    cs.outlineVariant = AppColors::grey800();
    cs.surfaceContainerHighest = argb(0xFF334155);
    cs.onSurfaceVariant = AppColors::grey300();

    // This lighter accent replaces cs.primary for outlined and text buttons, inputs, navigation,
    // progress, slider and toggles. Filled buttons, the FAB and chips still use the scheme
    // colours.
    const QColor accent = argb(0xFF4A8FD4);
    t.textStyles = makeTextStyles(AppColors::white(), AppColors::grey300());
    t.cardColor = cs.surface;
    t.scaffoldBackgroundColor = cs.background;
    t.iconColor = AppColors::grey300();
    t.disabledColor = argb(0x62FFFFFF);
    t.dividerColor = argb(0x1FFFFFFF);
    // Rebuilt because the components copied from lightTheme hold light colours; makeComponents now
    // sees cs.dark as true.
    t.components = makeComponents(cs, accent, cs.surface, AppColors::white(), AppColors::grey300());
    t.components.appBar.iconColor = AppColors::grey300();
    // Re-run after makeComponents for the same reason as in lightTheme; disabledColor is now the
    // dark one, so the kit button's disabled colours follow it.
    addKitComponents(t);
    return t;
}
