#pragma once

// Small helpers of the pupil screen tests: where a picture goes, the shown widget of a type, a widget's centre.

#include <QApplication>
#include <QDir>
#include <QWidget>

inline QString shot(const QString &route, const QString &state, const QWidget &window)
{
    const QString dir = QStringLiteral(VANTREL_BINARY_DIR "/screens");
    QDir().mkpath(dir);
    return dir + QStringLiteral("/%1-%2-%3.png").arg(route, state).arg(window.width());
}

template <typename T>
T *shown()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    return nullptr;
}

inline QPoint centreIn(QWidget *window, QWidget *w) { return w->mapTo(window, w->rect().center()); }
