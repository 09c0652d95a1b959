#pragma once

#include "app/shared/widgets/layout/scaled_box.h"

#include <functional>

class AppIcon;
class AppPressedContainer;
class QuizNextButton;

// The question's button row: the square "Previous question" arrow (only with an action for it), then the next
// or submit button filling the rest.
class QuizV2NavButtons : public ScaledBox {
    Q_OBJECT
public:
    QuizV2NavButtons(QuizNextButton *next, bool tablet, QWidget *parent = nullptr);

    // No action hides the arrow.
    void setOnPrevious(std::function<void()> onPrevious);
    void setTablet(bool tablet);
    AppPressedContainer *previousButton() const { return m_previous; }
    QuizNextButton *nextButton() const { return m_next; }

private:
    std::function<void()> m_onPrevious;
    AppIcon *m_arrow;
    AppPressedContainer *m_previous;
    QuizNextButton *m_next;
};
