#pragma once

#include "app/core/utils/stream.h"
#include "app/features/games/vantrel_quiz/domain/models/quiz_state.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <memory>

class CompetitionController;
class ProviderContainer;
class QuizPageFade;

// The weekly quiz's route: one child per phase group (home, quiz, loading, offline, results); a new group fades
// and rises in, a new state within a group updates its child in place. While a question is shown a back request
// opens the quit dialog instead of leaving.
class QuizFlowScreen : public ScaledWidget {
    Q_OBJECT
public:
    explicit QuizFlowScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // The key of the child a phase shows.
    static QString keyFor(QuizPhase phase);
    QString currentKey() const;
    QWidget *currentChild() const;
    CompetitionController *controller() const { return m_controller.get(); }

protected:
    void placeChildren() override;
    void showEvent(QShowEvent *event) override;

private:
    ProviderContainer &m_container;
    std::shared_ptr<CompetitionController> m_controller;
    QuizPageFade *m_fade;
    bool m_hooked = false;
    void render();
    QWidget *build(const QString &key);
    void leaveRoute();
    void resetAndLeave();
    void resetAndGoHome();
    // Declared last: cancelled before the members its callback uses.
    Subscription m_controllerSubscription;
};
