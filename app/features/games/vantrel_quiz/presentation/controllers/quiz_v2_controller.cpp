/*
 * Implements the quiz v2 state holder, in which every coroutine copies the run token, a liveness
 * token and the dependencies it uses before its first co_await, and checks the tokens after each
 * wait before it touches state. Each chosen answer is sent at once, and a send that fails is
 * recorded in unsent_. finishQuiz resends those answers and then calls finish, which retries with
 * the configured delays and sends the attempt's stored finish key on every call. onFinished and
 * onFinishFailed decide whether the running attempt is cleared, and both can start a catalogue
 * reload. The providers at the end build one controller per signed-in user and dispose it when
 * they rebuild.
 */
#include "app/features/games/vantrel_quiz/presentation/controllers/quiz_v2_controller.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/session_providers.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/guarded_zone.h"
#include "app/features/games/vantrel_quiz/data/datasources/quiz_v2_local_data_source.h"
#include "app/features/games/vantrel_quiz/domain/repositories/quiz_v2_repository.h"
#include "app/features/games/vantrel_quiz/providers/quiz_v2_providers.h"
#include "app/platform/timer_factory.h"

using namespace std::chrono_literals;

namespace {

// Copies the failure's message and code into the error fields and leaves every other field,
// including isLoading, as it was.
QuizV2State quizV2WithFailure(QuizV2State state, const Failure &failure)
{
    state.errorMessage = failure.message;
    state.errorCode = failure.code;
    return state;
}

// Clears both error fields so that an older failure does not stay visible while a new request
// runs.
QuizV2State quizV2WithoutError(QuizV2State state)
{
    state.errorMessage.reset();
    state.errorCode.reset();
    return state;
}

// A load starts: shown as loading, with no error.
QuizV2State quizV2Loading(QuizV2State state)
{
    state = quizV2WithoutError(std::move(state));
    state.isLoading = true;
    return state;
}

// The finish failure code for an attempt the backend has already closed. It is not in
// isRetryableFinishFailure's list, so finish never retries it, and onFinishFailed treats it as the
// end of the attempt.
const QString kQuizV2AlreadySubmitted = QStringLiteral("QUIZ_ALREADY_SUBMITTED");

// A load finished: its value kept in `field`, or its failure shown.
template <typename T, typename Field>
QuizV2State quizV2Loaded(QuizV2State next, const Result<T> &result, Field QuizV2State::*field)
{
    // isLoading is cleared on both branches. On failure the target field keeps its previous value
    // and the error fields are set.
    next.isLoading = false;
    if (result)
        next.*field = *result;
    else
        next = quizV2WithFailure(std::move(next), result.error());
    return next;
}

} // namespace

QuizV2Controller::QuizV2Controller(Dependencies dependencies, QObject *parent)
    : Notifier(QuizV2State{}, parent), deps_(std::move(dependencies))
{
}

bool QuizV2Controller::isTimeUpCode(const std::optional<QString> &code)
{
    // An empty optional compares unequal to every string, so a failure without a code never counts
    // as time-up.
    return code == QStringLiteral("QUIZ_ATTEMPT_EXPIRED") || code == QStringLiteral("QUIZ_GRACE_PERIOD_ENDED") ||
           code == QStringLiteral("QUIZ_WINDOW_CLOSED");
}

bool QuizV2Controller::isRetryableFinishFailure(const Failure &failure)
{
    // A failure with no code, such as one where no reply arrived, is treated as retryable.
    if (!failure.code)
        return true;
    const QString &code = *failure.code;
    return code == QStringLiteral("NETWORK_ERROR") || code == QStringLiteral("INTERNAL_ERROR") ||
           code == QStringLiteral("SERVICE_UNAVAILABLE") || code == QStringLiteral("RATE_LIMITED");
}

// isCurrent compares the pointers, not the stored 0. A fresh allocation therefore makes every
// RunToken taken earlier stale, and every outcome still waiting is dropped.
void QuizV2Controller::dispose() { token_ = std::make_shared<const int>(0); }

bool QuizV2Controller::isActiveAttempt(qint64 attemptId) const
{
    return state().activeAttempt && state().activeAttempt->attemptId == attemptId;
}

std::optional<qint64> QuizV2Controller::unsentAnswer(qint64 questionIndex) const
{
    // This is a linear scan. markUnsent keeps at most one entry per question, so the list stays
    // short.
    for (const auto &[question, answer] : unsent_)
        if (question == questionIndex)
            return answer;
    return std::nullopt;
}

void QuizV2Controller::markUnsent(qint64 questionIndex, qint64 answerIndex)
{
    for (auto &entry : unsent_) {
        if (entry.first == questionIndex) {
            // An update in place keeps the question's position, so a resend still follows the
            // order in which questions first failed.
            entry.second = answerIndex; // keeps its place
            return;
        }
    }
    unsent_.append({questionIndex, answerIndex});
}

void QuizV2Controller::dropUnsent(qint64 questionIndex)
{
    unsent_.removeIf([questionIndex](const QPair<qint64, qint64> &entry) { return entry.first == questionIndex; });
}

// Returns 0 without an active attempt, even if unsent_ still holds entries.
int QuizV2Controller::unsentAnswerCount() const { return state().activeAttempt ? static_cast<int>(unsent_.size()) : 0; }

QCoro::Task<void> QuizV2Controller::loadCatalog()
{
    // The tokens and the repository are copied before the wait. A dispose or destruction during
    // the request is then detected, and the repository stays alive until the reply arrives.
    const RunToken token = token_;
    const LivenessToken alive = aliveToken();
    const std::shared_ptr<QuizV2Repository> repository = deps_.repository;
    setState(quizV2Loading(state()));
    auto request = repository->getCatalog();
    const Result<QList<QuizV2CatalogItem>> result = co_await std::move(request);
    if (!alive || !isCurrent(token))
        co_return;
    setState(quizV2Loaded(state(), result, &QuizV2State::catalog));
}

QCoro::Task<bool> QuizV2Controller::startQuiz(QString quizId)
{
    const RunToken token = token_;
    const LivenessToken alive = aliveToken();
    const std::shared_ptr<QuizV2Repository> repository = deps_.repository;
    setState(quizV2Loading(state()));
    auto request = repository->startQuiz(quizId);
    const Result<QuizV2StartResponse> result = co_await std::move(request);
    if (!alive || !isCurrent(token))
        co_return false;
    if (!result) {
        // quizV2WithFailure leaves isLoading alone, so it is cleared by hand. The rest of the
        // state, including any earlier active attempt, stays as it was.
        AppLogger::w(QStringLiteral("QuizV2Controller startQuiz error: ") + result.error().message);
        QuizV2State failed = quizV2WithFailure(state(), result.error());
        failed.isLoading = false;
        setState(std::move(failed));
        co_return false;
    }
    // Read and written at once: a resume on this device keeps the first start time and key.
    const QuizV2AttemptRecord record = deps_.localStore->recordFor(result->attemptId);
    // Drops answers still pending from any earlier attempt, because they belong to another attempt
    // id.
    unsent_.clear();
    QuizV2State next = state();
    next.isLoading = false;
    next.activeAttempt = *result;
    // The start time comes from the local record and not from the reply. On a resume the first
    // recorded start time is kept.
    next.attemptStartTime = record.startedAt;
    next.currentQuestionIndex = 0;
    next.userAnswers.clear();
    next.isTimeUp = false;
    next.lastResult.reset();
    setState(std::move(next));
    co_return true;
}

QCoro::Task<QuizV2Destination> QuizV2Controller::openQuiz(QuizV2CatalogItem item)
{
    const LivenessToken alive = aliveToken();
    auto start = startQuiz(item.id);
    const bool started = co_await std::move(start);
    // Returns stay if the controller is gone. Returns play if the start succeeded. Otherwise it
    // may try to fetch the result of an attempt that has run out.
    if (!alive)
        co_return QuizV2Destination::stay;
    if (started)
        co_return QuizV2Destination::play;
    // errorCode was set by startQuiz's failure branch. Only a catalogue item that names an
    // attempt, and a time-up code, lead to fetching its result.
    if (item.attemptId && isTimeUpCode(state().errorCode)) {
        auto shown = showResult(*item.attemptId);
        const bool hasResult = co_await std::move(shown);
        co_return hasResult ? QuizV2Destination::results : QuizV2Destination::stay;
    }
    co_return QuizV2Destination::stay;
}

QCoro::Task<bool> QuizV2Controller::showResult(qint64 attemptId)
{
    // Unlike finishQuiz, this sends no unsent answers first. It finishes under the attempt's
    // stored key.
    auto finishing = finish(attemptId);
    const std::optional<QuizV2FinishResponse> reply = co_await std::move(finishing);
    co_return reply.has_value();
}

void QuizV2Controller::selectAnswer(qint64 answerIndex)
{
    // Choices are ignored without an attempt and after time-up. Otherwise the choice is stored
    // locally first, so the screen shows it before the send completes.
    if (!state().activeAttempt || state().isTimeUp)
        return;
    const qint64 attemptId = state().activeAttempt->attemptId;
    const qint64 question = state().currentQuestionIndex;
    QuizV2State next = state();
    next.userAnswers.insert(question, answerIndex);
    setState(std::move(next));
    // Each choice starts its own detached send. Changing an answer quickly can put two sends for
    // one question in flight at once.
    spawnGuarded(sendAnswer(attemptId, question, answerIndex));
}

void QuizV2Controller::goToQuestion(qint64 index)
{
    // An index outside the attempt's questions is ignored, so currentQuestionIndex always stays
    // inside that range.
    if (!state().activeAttempt || index < 0 || index >= state().activeAttempt->questions.size())
        return;
    QuizV2State next = state();
    next.currentQuestionIndex = index;
    setState(std::move(next));
}

QCoro::Task<void> QuizV2Controller::sendAnswer(qint64 attemptId, qint64 questionIndex, qint64 answerIndex)
{
    const RunToken token = token_;
    const LivenessToken alive = aliveToken();
    const std::shared_ptr<QuizV2Repository> repository = deps_.repository;
    auto request = repository->submitAnswer(attemptId, questionIndex, answerIndex);
    const VoidResult result = co_await std::move(request);
    // An outcome of another attempt (one finished or replaced meanwhile) touches nothing of this one.
    if (!alive || !isCurrent(token) || !isActiveAttempt(attemptId))
        co_return;
    // The entry always holds the latest choice: a success clears it only when it sent that choice, so an older
    // answer accepted late never hides a newer one that still has to go.
    const qint64 current = state().userAnswers.value(questionIndex, answerIndex);
    if (result) {
        if (current == answerIndex)
            dropUnsent(questionIndex);
        co_return;
    }
    // A time-up failure ends input for the attempt instead of queuing the answer. selectAnswer and
    // resendUnsentAnswers both stop once isTimeUp is set.
    if (isTimeUpCode(result.error().code)) {
        QuizV2State next = state();
        next.isTimeUp = true;
        setState(std::move(next));
        co_return;
    }
    // The current choice is recorded, not the one that failed. For example, if the send of option
    // 1 fails after the user has picked 2, the entry holds 2.
    markUnsent(questionIndex, current);
}

QCoro::Task<void> QuizV2Controller::resendUnsentAnswers()
{
    if (!state().activeAttempt)
        co_return;
    const RunToken token = token_;
    const LivenessToken alive = aliveToken();
    const qint64 attemptId = state().activeAttempt->attemptId;
    // Iterates over a snapshot, because each awaited sendAnswer can add or drop entries in
    // unsent_. The sends run one after another.
    const QList<QPair<qint64, qint64>> pending = unsent_;
    for (const auto &[question, answer] : pending) {
        if (!alive || !isCurrent(token) || !isActiveAttempt(attemptId) || state().isTimeUp)
            co_return;
        if (!unsentAnswer(question))
            continue; // accepted meanwhile
        // Sends the question's latest choice, which may be newer than the one recorded when its
        // send failed.
        const qint64 choice = state().userAnswers.value(question, answer);
        auto send = sendAnswer(attemptId, question, choice);
        co_await std::move(send);
    }
}

QCoro::Task<std::optional<QuizV2FinishResponse>> QuizV2Controller::finishQuiz()
{
    // isSubmittingFinish is set before the resend, so a second call during the resend or the
    // finish returns nullopt at once.
    if (!state().activeAttempt || state().isSubmittingFinish)
        co_return std::nullopt;
    const RunToken token = token_;
    const LivenessToken alive = aliveToken();
    const qint64 attemptId = state().activeAttempt->attemptId;
    QuizV2State submitting = quizV2WithoutError(state());
    submitting.isSubmittingFinish = true;
    setState(std::move(submitting));
    auto resend = resendUnsentAnswers();
    co_await std::move(resend);
    // Never finish an earlier user's attempt under the next one's session.
    if (!alive || !isCurrent(token))
        co_return std::nullopt;
    // attemptId was captured before the resend, so the finish targets that attempt even if the
    // state changed meanwhile.
    auto finishing = finish(attemptId);
    co_return co_await std::move(finishing);
}

QCoro::Task<std::optional<QuizV2FinishResponse>> QuizV2Controller::finish(qint64 attemptId)
{
    const RunToken token = token_;
    const LivenessToken alive = aliveToken();
    const std::shared_ptr<QuizV2Repository> repository = deps_.repository;
    const std::shared_ptr<TimerFactory> timers = deps_.timers;
    const QList<std::chrono::milliseconds> delays = deps_.retryDelays;
    QuizV2State submitting = quizV2WithoutError(state());
    submitting.isSubmittingFinish = true;
    setState(std::move(submitting));
    const QString finishKey = deps_.localStore->recordFor(attemptId).finishKey;

    // Makes one call plus at most one retry per delay. With delays of 1 s, 2 s and 4 s, that is up
    // to 4 calls and 7 s of waiting. Every call carries the same finish key.
    auto first = repository->finishQuiz(attemptId, finishKey);
    Result<QuizV2FinishResponse> result = co_await std::move(first);
    for (const std::chrono::milliseconds delay : delays) {
        // The loop stops at the first success, at a failure that is not retryable, or once the
        // controller is disposed or gone.
        if (result || !isRetryableFinishFailure(result.error()) || !alive || !isCurrent(token))
            break;
        auto wait = timers->sleep(delay);
        co_await std::move(wait);
        // The tokens are checked again after the sleep, so a dispose during the wait sends no
        // further call.
        if (!alive || !isCurrent(token))
            break;
        auto again = repository->finishQuiz(attemptId, finishKey);
        result = co_await std::move(again);
    }
    // A reply that arrives after a dispose is returned as nullopt and applied nowhere.
    if (!alive || !isCurrent(token))
        co_return std::nullopt;
    if (result) {
        onFinished(attemptId, *result);
        co_return *result;
    }
    onFinishFailed(attemptId, result.error());
    co_return std::nullopt;
}

void QuizV2Controller::onFinished(qint64 attemptId, const QuizV2FinishResponse &reply)
{
    // The local record is removed in both branches, so a later start of this attempt id gets a new
    // record.
    deps_.localStore->remove(attemptId);
    QuizV2State next = state();
    // Only the running attempt is moved into lastQuestions and cleared. A result for any other
    // attempt leaves the running one untouched.
    if (isActiveAttempt(attemptId)) {
        unsent_.clear();
        next.lastQuestions = next.activeAttempt->questions;
        next.activeAttempt.reset();
        next.attemptStartTime.reset();
        next.currentQuestionIndex = 0;
        next.userAnswers.clear();
        next.isTimeUp = false;
    } else {
        // Another competition's result ("See result"): the running attempt stays as it is.
        next.lastQuestions.clear();
    }
    next.lastResult = reply;
    next.isSubmittingFinish = false;
    setState(std::move(next));
    // Every successful finish is followed by a catalogue reload.
    spawnGuarded(loadCatalog());
}

void QuizV2Controller::onFinishFailed(qint64 attemptId, const Failure &failure)
{
    AppLogger::w(QStringLiteral("QuizV2Controller finish error: ") + failure.message);
    // An attempt that is already submitted is final: its record is removed and the attempt is
    // cleared if it is the running one.
    if (failure.code == kQuizV2AlreadySubmitted) {
        deps_.localStore->remove(attemptId);
        // Started first: the load clears the error fields as it begins, and the screens read this failure.
        spawnGuarded(loadCatalog());
        QuizV2State next = quizV2WithFailure(state(), failure);
        next.isSubmittingFinish = false;
        if (isActiveAttempt(attemptId)) {
            next.activeAttempt.reset();
            next.attemptStartTime.reset();
        }
        setState(std::move(next));
        return;
    }
    // Any other failure keeps the attempt, its answers and unsent_, so a later finishQuiz can try
    // again under the same key.
    QuizV2State next = quizV2WithFailure(state(), failure);
    next.isSubmittingFinish = false;
    setState(std::move(next));
}

QCoro::Task<void> QuizV2Controller::loadLeaderboard(QString category, QString quizId)
{
    const RunToken token = token_;
    const LivenessToken alive = aliveToken();
    // Each call takes a new number. A reply whose number is no longer the latest is dropped, so a
    // slow earlier request cannot overwrite a newer leaderboard.
    const quint64 request = ++leaderboardRequest_;
    const std::shared_ptr<QuizV2Repository> repository = deps_.repository;
    QuizV2State loading = quizV2Loading(state());
    // The old leaderboard is cleared at once, so another competition's board is not shown while
    // this one loads.
    loading.leaderboard.reset();
    setState(std::move(loading));
    auto call = repository->getLeaderboard(category, quizId);
    const Result<QuizV2LeaderboardResponse> result = co_await std::move(call);
    if (!alive || !isCurrent(token) || request != leaderboardRequest_)
        co_return;
    setState(quizV2Loaded(state(), result, &QuizV2State::leaderboard));
}

const Provider<QList<std::chrono::milliseconds>> quizV2RetryDelaysProvider(
    QStringLiteral("quizV2RetryDelaysProvider"), [](Ref &) { return QList<std::chrono::milliseconds>{1s, 2s, 4s}; });

const Provider<std::shared_ptr<QuizV2Controller>> quizV2ControllerProvider(QStringLiteral("quizV2ControllerProvider"), [](Ref &ref) {
    // Watching the session user rebuilds the controller on each user change. The other
    // dependencies are only read, so their changes do not rebuild it.
    ref.watch(sessionUserIdProvider);
    auto controller = std::make_shared<QuizV2Controller>(QuizV2Controller::Dependencies{
        ref.read(quizV2RepositoryProvider), ref.read(quizV2LocalDataSourceProvider), ref.read(timerFactoryProvider),
        ref.read(quizV2RetryDelaysProvider)});
    // The callback holds a weak_ptr so it does not keep the controller alive. If the controller is
    // already destroyed, nothing happens.
    ref.onDispose([weak = std::weak_ptr<QuizV2Controller>(controller)]() {
        if (const auto disposed = weak.lock())
            disposed->dispose();
    });
    return controller;
});
