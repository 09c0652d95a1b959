/*
 * Measures the window in design units and turns its shape into the onboarding content width limit.
 */
#include "app/shared/widgets/onboarding/onboarding_theme.h"

#include "app/shared/widgets/layout/desktop_scale.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scale_context.h"

double OnboardingMetrics::windowWidth(const QWidget *context) { return ResponsiveLayout::windowWidth(context); }

double OnboardingMetrics::windowHeight(const QWidget *context)
{
    // The nearest DesktopScale at or above the context gives its design height; otherwise the
    // window's pixel height is divided by its scale, so 1600 px at scale 2 gives 800.
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (auto *ds = qobject_cast<const DesktopScale *>(w))
            return ds->designSize().height();
    }
    if (!context)
        return 0;
    return context->window()->height() / ScaleContext::scaleOf(context->window());
}

double OnboardingMetrics::contentWidthLimit(const QWidget *context)
{
    const OnboardingTheme &t = OnboardingTheme::standard();
    if (!ResponsiveLayout::isTablet(context))
        return t.phoneWidth;
    return isLandscape(context) ? t.landscapeWidth : t.portraitWidth;
}
