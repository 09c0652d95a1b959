#pragma once

#include <QWidget>

// Retires a view that is being replaced: hidden at once, deleted on the next event-loop turn, so code that is
// still walking the widget tree (a scale broadcast, a layout pass) never meets a deleted widget.
inline void discardWidget(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
}
