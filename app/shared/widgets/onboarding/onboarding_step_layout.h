#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>

class OnboardingActionButton;
class QScrollArea;
class RegistrationHeader;

// The frame of an onboarding step: the registration header, the content in a scrolling area (centred,
// within the content width; drag gestures bounce at the ends, the wheel stops there) and a bottom bar
// with the action button.
class OnboardingStepLayout : public ScaledWidget {
    Q_OBJECT
public:
    struct Config {
        QString title;
        std::function<void()> onBack;
        QWidget *content = nullptr;
        QString actionLabel;
        std::function<void()> onAction;
        bool isLoading = false;
    };

    explicit OnboardingStepLayout(Config config, QWidget *parent = nullptr);

    void setAction(std::function<void()> onAction, bool isLoading);
    RegistrationHeader *header() const { return m_header; }
    QScrollArea *scrollArea() const { return m_scroll; }
    OnboardingActionButton *actionButton() const { return m_button; }
    QWidget *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RegistrationHeader *m_header;
    QScrollArea *m_scroll;
    QWidget *m_holder;
    QWidget *m_content;
    QWidget *m_bar;
    OnboardingActionButton *m_button;
    void placeChildren() override;
};
