/*
 * Implements the close guard over a Qt widget by filtering its close event. While closing is
 * prevented, each close attempt is ignored and becomes one close request, until destroy marks the
 * window as closing for good.
 */
#include "app/core/desktop/widget_app_window.h"

#include <QCloseEvent>

WidgetAppWindow::WidgetAppWindow(QObject *parent) : QObject(parent) {}

WidgetAppWindow::~WidgetAppWindow()
{
    if (window_)
        window_->removeEventFilter(this);
}

void WidgetAppWindow::attach(QWidget *window)
{
    if (window_)
        window_->removeEventFilter(this);
    window_ = window;
    if (window_)
        window_->installEventFilter(this);
}

QCoro::Task<void> WidgetAppWindow::setPreventClose(bool prevent)
{
    preventClose_ = prevent;
    co_return;
}

QCoro::Task<void> WidgetAppWindow::destroy()
{
    // This is set before close() so the filter lets this close event through.
    destroying_ = true;
    if (window_)
        window_->close();
    co_return;
}

bool WidgetAppWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Close && preventClose_ && !destroying_) {
        event->ignore();
        closeRequests_.add(std::monostate{});
        return true;
    }
    return QObject::eventFilter(watched, event);
}
