/*
 * Fills its whole area with the theme's scaffold colour and places one body inside it, inset by
 * the padding in design units.
 */
#include "app/shared/widgets/layout/app_scaffold.h"

#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/layout/scale_context.h"

#include <QPainter>

AppScaffold::AppScaffold(QWidget *body, QMarginsF padding, QWidget *parent) : ScaledWidget(parent), m_padding(padding)
{
    setBody(body);
}

void AppScaffold::setBody(QWidget *body)
{
    // The old body is deleted on a later event-loop turn, not at once, so it is not freed while a
    // caller still uses it.
    if (m_body)
        m_body->deleteLater();
    m_body = body;
    if (m_body) {
        m_body->setParent(this);
        m_body->show();
        ScaleContext::broadcast(m_body);
    }
    placeChildren();
}

void AppScaffold::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), theme().scaffoldBackgroundColor);
}

void AppScaffold::placeChildren()
{
    if (!m_body)
        return;
    m_body->setGeometry(rect().adjusted(px(m_padding.left()), px(m_padding.top()), -px(m_padding.right()),
                                        -px(m_padding.bottom())));
}
