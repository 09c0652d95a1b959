#pragma once

#include "app/core/domain/question_topic.h"
#include "app/core/utils/subscription.h"
#include "app/features/games/maths_challenge/domain/models/solo_game_data.h"
#include "app/features/games/maths_challenge/presentation/screens/results_screen.h"
#include "app/shared/widgets/animations/clock_animation.h"
#include "app/features/games/maths_challenge/presentation/widgets/hint_system_card.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

#include <memory>

class AppLinearProgressBar;
class AppPressedContainer;
class AppText;
class CountdownLayer;
class HintSystemCard;
class MathsAnswerGrid;
class MathsQuestionDisplay;
class ProviderContainer;
class ResultsScreen;
class Route;
class SoloClockText;
class SoloGameController;
class SoloProblemArea;

// One solo practice run: starts it after the first frame, then shows the controller's state: a spinner while
// loading, the question view (with the countdown over it, the hint card while a problem is open, right and
// wrong after an answer), and the results at the end. Back while the question view shows asks whether to
// forfeit instead of leaving.
class SoloQuestionScreen : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds pulseTime{1000};
    static inline const QString forfeitTitle = QStringLiteral("Forfeit Match?");
    static inline const QString forfeitMessage =
        QStringLiteral("Are you sure you want to quit? You will lose any progress and XP gained in this match.");

    SoloQuestionScreen(ProviderContainer &container, int difficultyStep, QuestionTopic topic, QWidget *parent = nullptr);
    ~SoloQuestionScreen() override;

    int difficultyStep() const { return m_difficultyStep; }
    QuestionTopic topic() const { return m_topic; }
    const SoloGameData &shownState() const { return m_shown; }
    // Whether a back request is turned into the forfeit question now.
    bool interceptsBack() const;

    QWidget *spinnerPage() const { return m_spinnerPage; }
    QWidget *questionView() const { return m_view; }
    AppPressedContainer *backButton() const { return m_back; }
    AppText *xpText() const { return m_xp; }
    AppText *streakText() const { return m_streak; }
    AppLinearProgressBar *timeBar() const { return m_bar; }
    QString clockText() const;
    QColor clockColor() const;
    // The clock's pulse: its scale now.
    double clockScale() const;
    MathsQuestionDisplay *questionDisplay() const { return m_display; }
    MathsAnswerGrid *answerGrid() const { return m_grid; }
    HintSystemCard *hintCard() const { return m_hint; }
    QWidget *countdownOverlay() const;
    ResultsScreen *resultsScreen() const { return m_results; }
    // Whether the question and the answers sit side by side (a tablet-wide window in landscape).
    bool isSideBySide() const;

    // The pulse scale at `ms` into its animation.
    static double pulseScale(qint64 ms);

protected:
    void showEvent(QShowEvent *event) override;
    void scaleChanged() override;

private:
    ProviderContainer &m_container;
    int m_difficultyStep;
    QuestionTopic m_topic;
    std::shared_ptr<SoloGameController> m_controller;
    MotionClock m_motion;
    SoloGameData m_shown;
    QPointer<Route> m_route;

    QWidget *m_spinnerPage;
    QWidget *m_view;
    AppPressedContainer *m_back;
    AppText *m_xp;
    AppText *m_streak;
    AppLinearProgressBar *m_bar;
    SoloClockText *m_clock;
    SoloProblemArea *m_area;
    MathsQuestionDisplay *m_display = nullptr;
    MathsAnswerGrid *m_grid;
    QPointer<HintSystemCard> m_hint;
    CountdownLayer *m_countdown;
    QPointer<ResultsScreen> m_results;
    ClockAnimation *m_pulse;
    std::optional<QString> m_hintProblemId;

    void render(const SoloGameData &state);
    void renderQuestionView(const SoloGameData &state);
    void showForfeitDialog();
    void leave();
    void attachToRoute();
    void placeChildren() override;

    Subscription m_keepAlive;
};
