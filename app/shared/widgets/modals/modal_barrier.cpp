#include "app/shared/widgets/modals/modal_barrier.h"

#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

ModalBarrier::ModalBarrier(QWidget *content, QWidget *parent) : ScaledWidget(parent), m_content(content)
{
    // Read as a dialog named by its content, else by its first text (the card's title).
    KitAccessibility::setRole(this, QAccessible::Dialog);
    if (m_content) {
        const AppText *title = m_content->findChild<AppText *>();
        setAccessibleName(!m_content->accessibleName().isEmpty() ? m_content->accessibleName()
                          : title                                 ? title->text()
                                                                  : QString());
        m_content->setParent(this);
        m_content->installEventFilter(this);
    }
}

QRect ModalBarrier::contentRectAtRest(bool atBottom) const
{
    if (!m_content)
        return {};
    const QSize hint = m_content->sizeHint();
    const int w = qMin(width(), qMax(hint.width(), m_content->minimumSizeHint().width()));
    const int h = qMin(height(), m_content->hasHeightForWidth() ? m_content->heightForWidth(w) : hint.height());
    return QRect((width() - w) / 2, atBottom ? height() - h : (height() - h) / 2, w, h);
}

void ModalBarrier::scaleChanged()
{
    ScaledWidget::scaleChanged();
    placeChildren();
}

bool ModalBarrier::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        placeChildren();
    return ScaledWidget::eventFilter(watched, event);
}

void ModalBarrier::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // nothing beneath the barrier can be used
    m_barrierPressed = event->button() == Qt::LeftButton && isBarrierPress(event->position());
}

void ModalBarrier::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool tap = m_barrierPressed && rect().contains(event->position().toPoint());
    m_barrierPressed = false;
    if (tap)
        barrierTapped();
}

void ModalBarrier::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        barrierTapped(); // Escape acts as a tap on the barrier
        return;
    }
    if (m_keepsKeys)
        event->accept();
    else
        ScaledWidget::keyPressEvent(event);
}
