/*
 * Adopts one child and keeps it covering the whole host.
 */
#include "app/shared/widgets/layout/pass_through_host.h"

PassThroughHost::PassThroughHost(QWidget *child, QWidget *parent) : QWidget(parent), m_child(child)
{
    if (m_child) {
        m_child->setParent(this);
        m_child->show();
    }
}

void PassThroughHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Runs after the base handler, at the new size.
    if (m_child)
        m_child->setGeometry(rect());
}
