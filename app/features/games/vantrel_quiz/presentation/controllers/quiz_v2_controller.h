#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/utils/notifier.h"
#include "app/features/games/vantrel_quiz/domain/models/quiz_v2_state.h"

#include <QObject>

#include <qcoro/qcorotask.h>

// The competitions' controller, as far as signing a pupil out and the home's competitions card need it:
// answers that did not reach the server are resent and counted; the catalogue is empty and never loading.
// The competition play completes it; until then no attempt is ever active.
class QuizV2Controller : public Notifier<QuizV2State> {
    Q_OBJECT
public:
    explicit QuizV2Controller(QObject *parent = nullptr) : Notifier(QuizV2State{}, parent) {}

    // Loads the catalogue of competitions (none yet).
    virtual QCoro::Task<void> loadCatalog();

    // Sends again, in order, each answer of the active attempt whose sending failed. No attempt: done at once.
    QCoro::Task<void> resendUnsentAnswers();
    // Answers of the current attempt the server has not accepted yet (0 without an attempt).
    int unsentAnswerCount() const;
};

// Kept alive for the whole run.
extern const Provider<std::shared_ptr<QuizV2Controller>> quizV2ControllerProvider;
