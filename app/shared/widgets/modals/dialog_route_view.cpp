#include "app/shared/widgets/modals/dialog_route_view.h"

#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/layout/scale_context.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

DialogRouteView::DialogRouteView(QWidget *content, QWidget *parent) : ScaledWidget(parent), m_content(content)
{
    // Holds the focus while open (Escape reaches it): read as a dialog named by its content, else by its first
    // text (the card's title).
    setFocusPolicy(Qt::StrongFocus);
    KitAccessibility::setRole(this, QAccessible::Dialog);
    if (m_content) {
        const AppText *title = m_content->findChild<AppText *>();
        setAccessibleName(!m_content->accessibleName().isEmpty() ? m_content->accessibleName() : title ? title->text() : QString());
        m_content->setParent(this);
        m_content->installEventFilter(this);
        m_content->show();
    }
}

QColor DialogRouteView::barrierColor() const { return theme().components.dialogRoute.barrier; }

void DialogRouteView::focusFirst()
{
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    setFocus(Qt::OtherFocusReason);
}

void DialogRouteView::setTransparentBarrier(bool transparent)
{
    m_transparent = transparent;
    placeContent();
    update();
}

void DialogRouteView::placeContent()
{
    if (!m_content)
        return;
    if (m_transparent) {
        m_content->setGeometry(rect());
        return;
    }
    const QSize hint = m_content->sizeHint();
    const int w = qMin(width(), qMax(hint.width(), m_content->minimumSizeHint().width()));
    const int h = qMin(height(), m_content->hasHeightForWidth() ? m_content->heightForWidth(w) : hint.height());
    m_content->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

void DialogRouteView::paintEvent(QPaintEvent *)
{
    if (m_transparent)
        return;
    QPainter p(this);
    p.fillRect(rect(), barrierColor());
}

void DialogRouteView::resizeEvent(QResizeEvent *event)
{
    ScaledWidget::resizeEvent(event);
    placeContent();
}

void DialogRouteView::scaleChanged()
{
    ScaledWidget::scaleChanged();
    placeContent();
}

bool DialogRouteView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        placeContent();
    return ScaledWidget::eventFilter(watched, event);
}

void DialogRouteView::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // the barrier takes every pointer event
    m_barrierPressed = event->button() == Qt::LeftButton;
}

void DialogRouteView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool tap = m_barrierPressed && rect().contains(event->position().toPoint());
    m_barrierPressed = false;
    if (tap && m_onBarrierTap)
        m_onBarrierTap();
}

void DialogRouteView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (m_onBarrierTap)
            m_onBarrierTap(); // Escape acts as a tap on the barrier
        return;
    }
    ScaledWidget::keyPressEvent(event);
}
