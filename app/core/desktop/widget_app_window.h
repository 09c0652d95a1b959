#pragma once

#include "app/core/desktop/app_window.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// AppWindow over the host's top-level widget, through its close event.
class WidgetAppWindow final : public QObject, public AppWindow {
    Q_OBJECT
public:
    explicit WidgetAppWindow(QObject *parent = nullptr);
    ~WidgetAppWindow() override;

    // Follows `window` (the host window); a previously followed window is let go.
    void attach(QWidget *window);
    QWidget *window() const { return window_; }
    bool preventsClose() const { return preventClose_; }

    const Stream<std::monostate> &closeRequests() const override { return closeRequests_; }
    QCoro::Task<void> setPreventClose(bool prevent) override;
    QCoro::Task<void> destroy() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> window_;
    bool preventClose_ = false;
    bool destroying_ = false;
    Stream<std::monostate> closeRequests_;
};
