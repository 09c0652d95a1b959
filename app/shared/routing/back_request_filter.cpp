/*
 * Turns the desktop's back request, a released mouse back button or Alt+Left pressed anywhere in
 * the root view's window, into AppRouter::back. The filter is installed on the whole application
 * and parented to `root`, and it holds the router only weakly.
 */
#include "app/shared/routing/back_request_filter.h"

#include "app/shared/routing/app_router.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

BackRequestFilter::BackRequestFilter(QWidget *root, std::weak_ptr<AppRouter> router)
    : QObject(root), m_root(root), m_router(std::move(router))
{
    qApp->installEventFilter(this);
}

bool BackRequestFilter::eventFilter(QObject *watched, QEvent *event)
{
    const bool mouseBack = event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::BackButton;
    bool keyBack = false;
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is masked off so keypad Left counts too; any other modifier, such as
        // Shift, disqualifies the key.
        keyBack = key->key() == Qt::Key_Left && (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
    }
    if (!mouseBack && !keyBack)
        return false;
    // Anywhere in the root view's window: with no control focused, a key goes to the window itself.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !m_root || widget->window() != m_root->window())
        return false;
    if (auto router = m_router.lock())
        router->back();
    // The event is consumed even when the router is gone, so no widget also reacts to it.
    return true;
}
