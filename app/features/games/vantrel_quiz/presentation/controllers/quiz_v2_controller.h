#pragma once

#include "app/core/providers/provider_container.h"

#include <QObject>

#include <qcoro/qcorotask.h>

// The competitions' controller, as far as signing a pupil out needs it: answers that did not reach the
// server are resent and counted. The competition play completes it; until then no attempt is ever active.
class QuizV2Controller : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Sends again, in order, each answer of the active attempt whose sending failed. No attempt: done at once.
    QCoro::Task<void> resendUnsentAnswers();
    // Answers of the current attempt the server has not accepted yet (0 without an attempt).
    int unsentAnswerCount() const;
};

// Kept alive for the whole run.
extern const Provider<std::shared_ptr<QuizV2Controller>> quizV2ControllerProvider;
