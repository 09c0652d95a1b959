#pragma once

#include "app/features/games/vantrel_quiz/domain/models/quiz_state.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>

class AppHeader;
class AppPressedContainer;
class DesignBox;
class ScaledBox;

// "Quiz Complete!": the score card, the statistics, the breakdown, the weekly leaderboard and "Back to Home".
// Empty when the state holds no result.
class QuizResultsScreen : public ScaledWidget {
    Q_OBJECT
public:
    QuizResultsScreen(const QuizState &state, std::function<void()> onBack, std::function<void()> onBackToHome,
                      QWidget *parent = nullptr);
    AppHeader *header() const { return m_header; }
    AppPressedContainer *backToHomeButton() const { return m_home; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;

private:
    AppHeader *m_header = nullptr;
    AppPressedContainer *m_home = nullptr;
    ScaledBox *m_content = nullptr;
    ScaledBox *m_left = nullptr;
    ScaledBox *m_right = nullptr;
    void arrange();
};
