/*
 * Holds one view built by the factory for its width class, deletes and rebuilds it on each change
 * of class, and fills itself with it on every resize. windowWidth finds the design width the
 * classes are judged by.
 */
#include "app/shared/widgets/layout/responsive_layout.h"

#include "app/shared/widgets/layout/desktop_scale.h"
#include "app/shared/widgets/layout/scale_context.h"

double ResponsiveLayout::windowWidth(const QWidget *context)
{
    // The nearest DesktopScale up the chain, the context included, gives the design width
    // directly.
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (auto *ds = qobject_cast<const DesktopScale *>(w))
            return ds->designSize().width();
    }
    if (!context)
        return 0;
    // Otherwise the window's pixel width over its scale: 1200 px at scale 2 is 600, which is
    // tablet.
    return context->window()->width() / ScaleContext::scaleOf(context->window());
}

ResponsiveLayout::ResponsiveLayout(Factory phone, Factory tablet, Factory desktop, QWidget *parent)
    : ScaledWidget(parent), m_phone(std::move(phone)), m_tablet(std::move(tablet)), m_desktop(std::move(desktop))
{
}

ResponsiveLayout::Slot ResponsiveLayout::slotForWidth(double designWidth)
{
    // Bounds are inclusive: 600 is tablet, 899.9 still tablet, 900 desktop.
    if (designWidth >= desktopWidth)
        return Slot::desktop;
    if (designWidth >= tabletWidth)
        return Slot::tablet;
    return Slot::phone;
}

void ResponsiveLayout::choose()
{
    const Slot slot = slotForWidth(width() / scale());
    // Also rebuilds when the class is unchanged but there is no view yet, or it was deleted.
    if (slot != m_slot || !m_view) {
        if (m_view)
            m_view->deleteLater();
        m_view = nullptr;
        m_slot = slot;
        const Factory &f = slot == Slot::desktop ? m_desktop : slot == Slot::tablet ? m_tablet : m_phone;
        if (f)
            m_view = f();
        if (m_view) {
            m_view->setParent(this);
            m_view->show();
            ScaleContext::broadcast(m_view);
        }
    }
    if (m_view)
        m_view->setGeometry(rect());
}

QSize ResponsiveLayout::sizeHint() const { return m_view ? m_view->sizeHint() : QSize(); }
bool ResponsiveLayout::hasHeightForWidth() const { return m_view && m_view->hasHeightForWidth(); }
int ResponsiveLayout::heightForWidth(int w) const { return m_view ? m_view->heightForWidth(w) : -1; }

void ResponsiveLayout::resizeEvent(QResizeEvent *event)
{
    ScaledWidget::resizeEvent(event);
    choose();
}
