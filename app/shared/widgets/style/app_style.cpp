/*
 * Themes Qt's standard widgets through a proxy over the Fusion style. The proxy scales chosen
 * pixel metrics by the widget's scale, fixes two style hints and keeps scroll areas out of the
 * focus chain, while paletteFor maps the app theme's colours onto a QPalette. install is the entry
 * point: it sets the theme scope, palette and body font on a root widget and puts one AppStyle on
 * the application. That style's polish(QPalette) hands back the palette of the theme it was built
 * with.
 */
#include "app/shared/widgets/style/app_style.h"

#include "app/core/theme/app_fonts.h"
#include "app/core/theme/focus_styles.h"
#include "app/core/theme/theme_scope.h"
#include "app/shared/widgets/layout/scale_context.h"

#include <QApplication>
#include <QScrollArea>
#include <QStyleFactory>
#include <QWidget>

// QProxyStyle takes ownership of the Fusion instance made here and forwards everything not
// overridden to it.
AppStyle::AppStyle(const AppTheme &theme)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_theme(theme)
{
}

QPalette AppStyle::paletteFor(const AppTheme &theme)
{
    const AppColorScheme &cs = theme.colorScheme;
    // Starts from a default palette, so roles not set below keep their defaults; only three roles
    // get a disabled colour of their own.
    QPalette p;
    p.setColor(QPalette::Window, theme.scaffoldBackgroundColor);
    p.setColor(QPalette::WindowText, cs.onSurface);
    p.setColor(QPalette::Base, theme.components.input.fill);
    p.setColor(QPalette::AlternateBase, cs.surfaceContainerHighest);
    p.setColor(QPalette::Text, cs.onSurface);
    p.setColor(QPalette::PlaceholderText, theme.hintColor);
    p.setColor(QPalette::Button, cs.surface);
    p.setColor(QPalette::ButtonText, cs.primary);
    p.setColor(QPalette::Highlight, cs.primary);
    p.setColor(QPalette::HighlightedText, cs.onPrimary);
    p.setColor(QPalette::ToolTipBase, theme.components.tooltip.background);
    p.setColor(QPalette::ToolTipText, theme.components.tooltip.text.color);
    p.setColor(QPalette::Link, cs.primary);
    p.setColor(QPalette::Mid, theme.components.divider.color);
    p.setColor(QPalette::Disabled, QPalette::Text, theme.disabledColor);
    p.setColor(QPalette::Disabled, QPalette::WindowText, theme.disabledColor);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, theme.disabledColor);
    return p;
}

void AppStyle::install(QWidget *root, const AppTheme &theme)
{
    if (!root)
        return;
    ThemeScope::install(root, theme);
    root->setPalette(paletteFor(theme));
    const AppTextStyle &body = theme.textStyle(AppTextVariant::bodyMedium);
    root->setFont(AppFonts::font(body.fontFamily, body.fontSize, body.fontWeight));
    // Only the first install builds a style; later calls keep the one already set, together with
    // the theme it was made with.
    if (!dynamic_cast<AppStyle *>(QApplication::style()))
        QApplication::setStyle(new AppStyle(theme));
    FocusStyles::trackFocusSources();
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // The metrics below are design units: a widget in the scaled tree gets them at its scale.
    const auto scaled = [widget](int design) {
        // Zero and negative values pass through; positive ones are rounded at the scale but never
        // drop below one pixel. E.g. 2 at scale 1.5 gives 3, and 2 at scale 0.2 rounds to 0 and is
        // raised to 1.
        return design <= 0 ? design : qMax(1, qRound(design * ScaleContext::scaleOf(widget)));
    };
    switch (metric) {
    case PM_FocusFrameHMargin:
    case PM_FocusFrameVMargin:
        return scaled(2);
    case PM_ScrollBarExtent:
    case PM_ScrollBarSliderMin:
    case PM_DefaultFrameWidth:
    case PM_SpinBoxFrameWidth:
    case PM_ComboBoxFrameWidth:
    case PM_ScrollView_ScrollBarSpacing:
    case PM_LayoutLeftMargin:
    case PM_LayoutTopMargin:
    case PM_LayoutRightMargin:
    case PM_LayoutBottomMargin:
    case PM_LayoutHorizontalSpacing:
    case PM_LayoutVerticalSpacing:
    case PM_TextCursorWidth:
        return scaled(QProxyStyle::pixelMetric(metric, option, widget));
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                        QStyleHintReturn *returnData) const
{
    if (hint == SH_Button_FocusPolicy)
        return Qt::TabFocus; // keyboard focus only through the keyboard, as the kit's own controls
    if (hint == SH_LineEdit_PasswordCharacter)
        return 0x2022; // masked text shows bullets, the same on every platform
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void AppStyle::polish(QPalette &palette)
{
    // Whatever palette Qt offers is replaced whole by the one built from the stored theme.
    palette = paletteFor(m_theme);
}

void AppStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    if (qobject_cast<QScrollArea *>(widget))
        widget->setFocusPolicy(Qt::NoFocus);
}
