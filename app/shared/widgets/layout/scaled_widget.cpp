#include "app/shared/widgets/layout/scaled_widget.h"

#include "app/core/theme/app_theme.h"
#include "app/core/theme/theme_scope.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scale_context.h"
#include "app/shared/widgets/layout/standard_widget_scale.h"

#include <QChildEvent>

ScaledWidget::ScaledWidget(QWidget *parent) : QWidget(parent) {}

double ScaledWidget::scale() const { return ScaleContext::scaleOf(this); }
int ScaledWidget::px(double design) const { return ScaleContext::px(this, design); }
double ScaledWidget::pxf(double design) const { return ScaleContext::pxf(this, design); }
const AppTheme &ScaledWidget::theme() const { return ThemeScope::of(this); }
bool ScaledWidget::isTablet() const { return ResponsiveLayout::isTablet(this); }
double ScaledWidget::pick(double tablet, double phone) const { return isTablet() ? tablet : phone; }

void ScaledWidget::scaleChanged()
{
    if (auto *box = qobject_cast<DesignBox *>(layout()))
        box->rescale(scale());
    updateGeometry();
    update();
}

void ScaledWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void ScaledWidget::checkScale()
{
    const double s = scale();
    const int widthClass = static_cast<int>(ResponsiveLayout::slotForWidth(ResponsiveLayout::windowWidth(this)));
    if (s == m_lastScale && widthClass == m_lastWidthClass)
        return;
    m_lastScale = s;
    m_lastWidthClass = widthClass;
    scaleChanged();
}

bool ScaledWidget::event(QEvent *event)
{
    if (event->type() == ScaleContext::eventType()) {
        checkScale();
        return true;
    }
    switch (event->type()) {
    case QEvent::ParentChange:
        // A new parent may bring a new scale for the whole subtree.
        ScaleContext::broadcast(this);
        break;
    case QEvent::Show:
    case QEvent::Polish:
        checkScale();
        break;
    case QEvent::ChildPolished:
        // A standard widget placed under a kit widget takes the scale before it is first shown.
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
            child && !qobject_cast<ScaledWidget *>(child)) {
            StandardWidgetScale::apply(child);
            for (QWidget *w : child->findChildren<QWidget *>())
                StandardWidgetScale::apply(w);
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}
