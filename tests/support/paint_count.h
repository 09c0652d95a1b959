#pragma once

#include <QEvent>
#include <QObject>

// Counts the paints of the widgets it is installed on: whether a widget painted, and how often, without a picture.
class PaintCount : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
