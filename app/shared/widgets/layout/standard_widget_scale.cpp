#include "app/shared/widgets/layout/standard_widget_scale.h"
#include "app/core/utils/dynamic_property.h"

#include "app/core/theme/app_fonts.h"
#include "app/core/theme/theme_scope.h"
#include "app/shared/widgets/layout/scale_context.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QVariant>

#include <cmath>

namespace {
constexpr const char *ownedProperty = "vzFontOwnedByControl";
constexpr const char *designProperty = "vzDesignFontPx";
constexpr const char *appliedProperty = "vzAppliedFontPx";

bool isStandard(const QWidget *w)
{
    return !qobject_cast<const ScaledWidget *>(w) && !dynamicProperty(w, ownedProperty).toBool() && !w->isWindow();
}

// The size the widget's font should have at scale 1. A font set by the application after our last pass
// (its pixel size no longer the one we applied) becomes the new design size.
double designSizeOf(QWidget *w)
{
    const double remembered = dynamicProperty(w, designProperty).toDouble();
    const int applied = dynamicProperty(w, appliedProperty).toInt();
    const QFont f = w->font();
    const int current = f.pixelSize() > 0 ? f.pixelSize() : qRound(f.pointSizeF() * 96.0 / 72.0);
    if (remembered > 0 && current == applied)
        return remembered;
    double design = 0;
    if (remembered > 0 || w->testAttribute(Qt::WA_SetFont))
        design = current;
    if (design <= 0)
        design = ThemeScope::of(w).textStyle(AppTextVariant::bodyMedium).fontSize;
    w->setProperty(designProperty, design);
    return design;
}

// Scroll bars and frames take their sizes from the style's metrics, which follow the scale: ask again.
void refreshMetrics(QWidget *w)
{
    if (qobject_cast<QAbstractScrollArea *>(w) || qobject_cast<QScrollBar *>(w)) {
        QEvent styleChange(QEvent::StyleChange);
        QCoreApplication::sendEvent(w, &styleChange);
    }
    w->updateGeometry();
}
} // namespace

void StandardWidgetScale::setOwnedByControl(QWidget *widget)
{
    if (widget)
        widget->setProperty(ownedProperty, true);
}

double StandardWidgetScale::designPixelSize(const QWidget *widget)
{
    return dynamicProperty(widget, designProperty).toDouble();
}

void StandardWidgetScale::apply(QWidget *widget)
{
    if (!widget || !isStandard(widget))
        return;
    // A widget without a font of its own under a scaled standard parent inherits the parent's scaled font.
    QWidget *parent = widget->parentWidget();
    if (!widget->testAttribute(Qt::WA_SetFont) && parent && isStandard(parent) && designPixelSize(parent) > 0) {
        widget->setProperty(designProperty, designPixelSize(parent));
        refreshMetrics(widget);
        return;
    }
    const double design = designSizeOf(widget);
    const int target = qMax(1, static_cast<int>(std::lround(design * ScaleContext::scaleOf(widget))));
    QFont f = widget->font();
    if (f.pixelSize() != target || !widget->testAttribute(Qt::WA_SetFont)) {
        if (!widget->testAttribute(Qt::WA_SetFont)) {
            const AppTextStyle &body = ThemeScope::of(widget).textStyle(AppTextVariant::bodyMedium);
            f = AppFonts::font(body.fontFamily, target, body.fontWeight);
        }
        f.setPixelSize(target);
        widget->setFont(f);
    }
    widget->setProperty(appliedProperty, target);
    refreshMetrics(widget);
}
