#include "app/shared/widgets/modals/modal_input_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

ModalInputGuard::ModalInputGuard(QWidget *host, QWidget *front, QObject *parent)
    : QObject(parent), m_host(host), m_front(front)
{
    qApp->installEventFilter(this);
    if (QWidget *focus = QApplication::focusWidget(); focus && isBehind(focus))
        focusFront(true, Qt::OtherFocusReason);
}

ModalInputGuard::~ModalInputGuard() { qApp->removeEventFilter(this); }

namespace {
// The modal layer (a widget marked "vzOverlay") that holds `w`, or null.
const QWidget *overlayOf(const QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (w->property("vzOverlay").toBool())
            return w;
    }
    return nullptr;
}
} // namespace

bool ModalInputGuard::isBehind(const QWidget *w) const
{
    if (!w || !m_host || !m_front || w == m_front || m_front->isAncestorOf(w))
        return false;
    // Modal layers always stand above the routes: a front that is not such a layer never guards against one
    // (two guards would otherwise pass the focus back and forth without end).
    if (!overlayOf(m_front) && overlayOf(w))
        return false;
    return w == m_host || m_host->isAncestorOf(w);
}

void ModalInputGuard::focusFront(bool forward, Qt::FocusReason reason)
{
    if (!m_front)
        return;
    QList<QWidget *> chain;
    for (QWidget *w : m_front->findChildren<QWidget *>()) {
        if (w->isVisibleTo(m_front) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            chain << w;
    }
    QWidget *current = QApplication::focusWidget();
    const int at = chain.indexOf(current);
    if (chain.isEmpty()) {
        m_front->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int next = at < 0 ? (forward ? 0 : chain.size() - 1) : (at + (forward ? 1 : -1) + chain.size()) % chain.size();
    chain[next]->setFocus(reason);
}

bool ModalInputGuard::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || !m_front || !m_front->isVisible())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool inside = w == m_front || m_front->isAncestorOf(w);
        if (inside && event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            focusFront(forward, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        if (isBehind(w)) {
            // Not for the widgets behind: Escape still reaches the front so it can dismiss.
            if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape) {
                QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
                QCoreApplication::sendEvent(m_front, &copy);
            }
            return true;
        }
        return false;
    }
    case QEvent::FocusIn:
        // Focus taken back from behind is no keyboard focus: it shows no ring.
        if (isBehind(w))
            focusFront(true, Qt::OtherFocusReason);
        return false;
    default:
        return false;
    }
}
