/*
 * Installs itself as an event filter on each editor and answers Return or Enter by moving focus to
 * the next editor or, from the last one, by calling submit.
 */
#include "app/features/auth/presentation/widgets/enter_key_chain.h"

#include <QKeyEvent>
#include <QWidget>

EnterKeyChain::EnterKeyChain(QList<QWidget *> editors, std::function<void()> submit, QObject *parent)
    : QObject(parent), m_submit(std::move(submit))
{
    for (QWidget *editor : editors) {
        // Held as QPointers, so a destroyed editor becomes null and is skipped as a focus target.
        m_editors << editor;
        editor->installEventFilter(this);
    }
}

bool EnterKeyChain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    for (qsizetype i = 0; i < m_editors.size(); ++i) {
        if (m_editors[i] != watched)
            continue;
        if (i + 1 < m_editors.size()) {
            if (m_editors[i + 1])
                m_editors[i + 1]->setFocus(Qt::TabFocusReason);
        } else if (m_submit) {
            m_submit();
        }
        // The key is consumed even when the next editor is gone or submit is empty; keys on
        // objects not in the list pass through.
        return true;
    }
    return false;
}
