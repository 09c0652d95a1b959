#include "app/features/games/vantrel_quiz/presentation/controllers/quiz_v2_controller.h"

QCoro::Task<void> QuizV2Controller::loadCatalog() { co_return; }

QCoro::Task<void> QuizV2Controller::resendUnsentAnswers() { co_return; }

int QuizV2Controller::unsentAnswerCount() const { return 0; }

const Provider<std::shared_ptr<QuizV2Controller>> quizV2ControllerProvider(
    QStringLiteral("quizV2ControllerProvider"), [](Ref &) { return std::make_shared<QuizV2Controller>(); });
