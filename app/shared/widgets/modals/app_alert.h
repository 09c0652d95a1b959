#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

// A standard one-button alert on the root navigator, closed by its button or a tap outside.
class AppAlert {
public:
    static QCoro::Task<void> show(QWidget *context, QString buttonLabel, QString message, QString title);
};
