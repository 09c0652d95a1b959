#pragma once

#include "app/platform/app_lifecycle.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// The lifecycle fed by the main window: minimised or hidden -> hidden, then paused; shown again -> resumed;
// focus lost -> inactive, regained -> resumed; application quitting -> detached.
class MainWindowLifecycle final : public QObject, public AppLifecycle {
    Q_OBJECT
public:
    explicit MainWindowLifecycle(QObject *parent = nullptr);
    // Starts following `window` (the host window); a previously followed window is let go.
    void attach(QWidget *window);
    QWidget *window() const { return window_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void windowBecameInvisible();
    void windowBecameVisible();

    QPointer<QWidget> window_;
};
