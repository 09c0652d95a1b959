/*
 * Filters events across the whole application while blocking, swallowing input aimed at the
 * content widget or any of its descendants; the filter is installed and removed as the blocking
 * flag changes.
 */
#include "app/features/auth/presentation/widgets/input_blocker.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

// The blocker is the content's child, so it is deleted with it; m_content clears if the widget is
// destroyed first.
InputBlocker::InputBlocker(QWidget *content) : QObject(content), m_content(content) {}

InputBlocker::~InputBlocker()
{
    // The filter is removed only while it is still installed.
    if (m_blocking)
        qApp->removeEventFilter(this);
}

void InputBlocker::setBlocking(bool blocking)
{
    // A repeated call with the same value returns early, so the filter is never installed twice.
    if (blocking == m_blocking)
        return;
    m_blocking = blocking;
    if (blocking)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool InputBlocker::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Only the input events listed above are swallowed; focus and paint events still arrive,
        // and input to widgets outside the content is untouched.
        if (m_content && widget && (widget == m_content || m_content->isAncestorOf(widget))) {
            event->accept();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}
