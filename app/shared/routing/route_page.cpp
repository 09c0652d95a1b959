/*
 * Hosts the one screen its factory builds, building it at construction. rebuild hides the old
 * screen, swaps in a fresh one through HostedChild::replace and sizes it to fill the page; resizes
 * keep it filling.
 */
#include "app/shared/routing/route_page.h"

#include "app/shared/widgets/layout/hosted_child.h"

RoutePage::RoutePage(std::function<QWidget *()> build, QWidget *parent) : QWidget(parent), m_build(std::move(build))
{
    rebuild();
}

void RoutePage::rebuild()
{
    // Counts every build including the first, so buildCount is 1 right after construction.
    ++m_builds;
    if (m_screen)
        m_screen->hide();
    HostedChild::replace(this, m_screen, m_build());
    if (m_screen) {
        m_screen->setGeometry(rect());
        m_screen->show();
    }
}

void RoutePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_screen)
        m_screen->setGeometry(rect());
}
