#pragma once

#include <QApplication>
#include <QWidget>

// Shows `window` and makes it the active window, so keyboard focus works under the offscreen platform.
inline void activateForTest(QWidget *window)
{
    window->show();
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
    QCoreApplication::processEvents();
}

#include <QTest>
#include <QWindow>

// Mouse input through the window, so Qt picks the receiver as it would for a real pointer.
inline void clickInWindow(QWidget *window, QPoint pos)
{
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, pos);
}
inline void pressInWindow(QWidget *window, QPoint pos)
{
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, pos);
}
inline void releaseInWindow(QWidget *window, QPoint pos)
{
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, pos);
}
inline void moveInWindow(QWidget *window, QPoint pos)
{
    QTest::mouseMove(window->windowHandle(), pos);
}
