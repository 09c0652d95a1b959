/*
 * Draws a dialog route as a ModalBarrier: either a fill in the theme's barrier colour with the
 * content placed at rest, or, with a transparent barrier, no fill and the content stretched over
 * the whole view. Taps on the barrier go to a callback set by the owner, and focusFirst hands the
 * keyboard to the first focusable control inside.
 */
#include "app/shared/widgets/modals/dialog_route_view.h"

#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/accessibility/modal_cover.h"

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
    // Searches all descendants; the first visible one that accepts Tab focus wins, otherwise the
    // view keeps the focus itself so Escape still reaches it.
    for (QWidget *w : findChildren<QWidget *>()) {
        // A modal layer inside the content holds the keyboard only for Escape: its controls take the focus.
        if (w->property(ModalCover::barrierProperty()).toBool())
            continue;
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
    // Placement depends on the flag, so the content is laid out again and the barrier repainted
    // right away.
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
    // A tap with no callback set does nothing.
    if (m_onBarrierTap)
        m_onBarrierTap();
}
