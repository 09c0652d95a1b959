#pragma once

#include "app/shared/widgets/layout/app_scaffold.h"

#include <functional>

class AppButton;

// Replaces every page when start-up failed; "Retry" runs the start-up again.
class StartupErrorScreen : public AppScaffold {
    Q_OBJECT
public:
    explicit StartupErrorScreen(std::function<void()> retry, QWidget *parent = nullptr);
    AppButton *retryButton() const { return m_retry; }

private:
    AppButton *m_retry;
};
