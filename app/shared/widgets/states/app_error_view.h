#pragma once

#include "app/shared/widgets/layout/scaled_box.h"

#include <functional>

class AppButton;
class AppText;

// A plain error: a red error icon, the message and a "Retry" button, centred.
class AppErrorView : public ScaledBox {
    Q_OBJECT
public:
    AppErrorView(const QString &message, std::function<void()> onRetry, QWidget *parent = nullptr);
    AppButton *retryButton() const { return m_retry; }
    AppText *messageView() const { return m_message; }

private:
    AppText *m_message;
    AppButton *m_retry;
};
