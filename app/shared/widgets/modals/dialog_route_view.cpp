#include "app/shared/widgets/modals/dialog_route_view.h"

#include "app/core/theme/app_theme.h"

#include <QPainter>

DialogRouteView::DialogRouteView(QWidget *content, QWidget *parent) : ModalBarrier(content, parent)
{
    // Holds the focus while open: Escape reaches it.
    setFocusPolicy(Qt::StrongFocus);
    if (content)
        content->show();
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
    placeChildren();
    update();
}

void DialogRouteView::placeChildren()
{
    if (QWidget *content = barrierContent())
        content->setGeometry(m_transparent ? rect() : contentRectAtRest(false));
}

void DialogRouteView::paintEvent(QPaintEvent *)
{
    if (m_transparent)
        return;
    QPainter p(this);
    p.fillRect(rect(), barrierColor());
}

void DialogRouteView::barrierTapped()
{
    if (m_onBarrierTap)
        m_onBarrierTap();
}
