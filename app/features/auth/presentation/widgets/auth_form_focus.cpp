/*
 * Watches the form's own events to focus its first stop on the first Show, and remembers and
 * clears the focused widget around a submit so it can be refocused.
 */
#include "app/features/auth/presentation/widgets/auth_form_focus.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

AuthFormFocus::AuthFormFocus(QWidget *form, std::function<QWidget *()> firstStop)
    : QObject(form), m_firstStop(std::move(firstStop))
{
    // The filter object is the form's child, so it is deleted with it, and parent() is what
    // eventFilter compares against.
    form->installEventFilter(this);
}

void AuthFormFocus::releaseForSubmit()
{
    m_before = QApplication::focusWidget();
    if (m_before)
        m_before->clearFocus();
}

void AuthFormFocus::restoreAfterFailure()
{
    if (m_before)
        m_before->setFocus(Qt::OtherFocusReason);
}

bool AuthFormFocus::eventFilter(QObject *watched, QEvent *event)
{
    // m_shownOnce makes every later show leave the focus alone.
    if (event->type() == QEvent::Show && watched == parent() && !m_shownOnce) {
        m_shownOnce = true;
        if (QWidget *first = m_firstStop())
            first->setFocus(Qt::OtherFocusReason);
    }
    return QObject::eventFilter(watched, event);
}
