#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>

class AppButton;

// "No Internet Connection": the answers are kept and scored later; "Return Home" is the only way out.
class QuizOfflinePendingScreen : public ScaledWidget {
    Q_OBJECT
public:
    explicit QuizOfflinePendingScreen(std::function<void()> onReturnHome, QWidget *parent = nullptr);
    AppButton *returnHomeButton() const { return m_button; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppButton *m_button;
};
