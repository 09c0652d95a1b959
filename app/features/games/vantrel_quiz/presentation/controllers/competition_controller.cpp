/*
 * Drives one learner's weekly competition through a Notifier of QuizState. initialize decides
 * between open and locked from this week's local row, connectivity and the backend status.
 * startQuiz opens an attempt and starts an absolute-deadline countdown, and submitAnswer saves
 * each choice locally and sends it in the background. finishQuiz hands the end to a detached
 * coroutine, which saves a pending row, waits out the sends and then either finishes online and
 * saves a synced row or leaves the phase offlinePending. Three liveness guards stop superseded
 * checks, reset attempts and an unmounted controller from writing state.
 */
#include "app/features/games/vantrel_quiz/presentation/controllers/competition_controller.h"

#include "app/core/db/app_database.h"
#include "app/core/utils/event_dispatch.h"
#include "app/core/exceptions/api_error.h"
#include "app/core/exceptions/app_exception.h"
#include "app/core/network/network_info.h"
#include "app/core/network/time_service.h"
#include "app/core/services/play_recorder.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/json_fields.h"
#include "app/core/utils/wall_clock.h"
#include "app/features/games/vantrel_quiz/data/repositories/quiz_attempt_store.h"
#include "app/features/games/vantrel_quiz/domain/repositories/quiz_repository.h"
#include "app/features/games/vantrel_quiz/presentation/controllers/quiz_answer_sends.h"
#include "app/platform/timer_factory.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

// Writes one entry per question as a compact JSON array with -1 where unanswered, e.g. [2,-1,0].
QString competitionAnswersJson(const QList<int> &answers)
{
    QJsonArray list;
    for (int a : answers)
        list << a;
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// Worth sending again: the answer may not have arrived (no reply, a time-out) or the backend failed (5xx).
bool competitionShouldResend(const std::exception &error)
{
    const auto *http = dynamic_cast<const HttpClientException *>(&error);
    if (!http)
        return true;
    // A 4xx reply is a final refusal, so that answer is dropped rather than retried.
    return !http->response() || http->response()->statusCode >= 500;
}

QCoro::Task<void> competitionSaveRow(std::shared_ptr<QuizAttemptStore> store, QuizAttemptsCompanion row)
{
    auto save = store->saveAttempt(std::move(row));
    co_await std::move(save);
}

// Everything the end of an attempt needs, so it runs on after the controller has gone.
struct CompetitionEnd {
    std::shared_ptr<QuizAttemptStore> store;
    std::shared_ptr<TimeService> timeService;
    std::shared_ptr<INetworkInfo> networkInfo;
    std::shared_ptr<QuizRepository> repository;
    std::shared_ptr<PlayRecorder> playRecorder;
    std::shared_ptr<TimerFactory> timers;
    std::shared_ptr<QuizAnswerSends> sends;
    // Empty when no attempt id is known; competitionRunEnd then goes straight to offlinePending.
    std::optional<QString> attemptId;
    QString weekId;
    AgeCategory category = AgeCategory::beginner;
    QList<int> answers;
    int questionCount = 0;
    // Seconds, computed by timeTakenSeconds when the attempt ended.
    int timeTaken = 0;
};

// Waits for the live sends, then sends once more those that failed in a way worth retrying. True when every
// answer is known to have arrived (or was refused for good).
QCoro::Task<bool> competitionSettleSends(std::shared_ptr<CompetitionEnd> end)
{
    const auto sends = end->sends;
    // Loops because a wake-up can come while other sends are still running; it leaves only once
    // the in-flight count reaches zero.
    while (sends->inFlight > 0) {
        const auto settled = sends->settled;
        auto wait = settled->wait();
        co_await std::move(wait);
    }
    // The failed map is taken and emptied in one step before the resends run.
    const QMap<int, int> retry = std::exchange(sends->failed, {});
    bool allArrived = true;
    for (auto it = retry.cbegin(); it != retry.cend(); ++it) {
        try {
            // Dereferences attemptId unchecked; competitionRunEnd calls this only after confirming
            // it is set.
            auto send = end->repository->sendAnswer(*end->attemptId, it.key(), it.value());
            co_await std::move(send);
        } catch (const std::exception &e) {
            // A 4xx refusal during the resend still counts as settled, so only resendable failures
            // clear allArrived.
            if (competitionShouldResend(e)) {
                AppLogger::w(QStringLiteral("QuizController: answer resend failed: ") + exceptionText(e));
                allArrived = false;
            }
        }
    }
    co_return allArrived;
}

QCoro::Task<void> competitionRunEnd(std::shared_ptr<CompetitionEnd> end, LivenessToken alive,
                                    QPointer<CompetitionController> controller,
                                    std::function<void(QuizState)> publish)
{
    // Applies the change to the controller's state as it is at publish time, so fields set
    // meanwhile are kept; once the guard is revoked or the controller is gone, nothing is
    // published.
    const auto putIfAlive = [&](auto change) {
        if (alive && controller) {
            QuizState next = controller->state();
            change(next);
            publish(std::move(next));
        }
    };
    try {
        // The pending row is saved before any liveness check, so the attempt is recorded as
        // completed_pending_sync even if nothing after it runs.
        QuizAttemptsCompanion row;
        row.weekId = end->weekId;
        row.ageCategory = ageCategoryName(end->category);
        row.answersJson = std::optional<QString>(competitionAnswersJson(end->answers));
        row.totalQuestions = static_cast<qint64>(end->questionCount);
        row.syncStatus = QStringLiteral("completed_pending_sync");
        row.timeTakenSeconds = std::optional<qint64>(end->timeTaken);
        row.submittedAt = std::optional<QDateTime>(end->timeService->now());
        auto save = competitionSaveRow(end->store, std::move(row));
        co_await std::move(save);
    } catch (const std::exception &e) {
        AppLogger::e(QStringLiteral("QuizController: saving the ended attempt failed: ") + exceptionText(e));
    }
    try {
        // The play is recorded whether or not the finish later reaches the backend.
        auto record = end->playRecorder->recordPlay();
        co_await std::move(record);
    } catch (const std::exception &e) {
        AppLogger::e(QStringLiteral("QuizController: recording the play failed: ") + exceptionText(e));
    }
    // From here every await is followed by a liveness check, since a reset or destruction can
    // happen during any wait.
    if (!alive || !controller)
        co_return;
    putIfAlive([](QuizState &s) { s.phase = QuizPhase::loadingResults; });
    // The loading phase is held for kResultsPause, 1200 ms, before the network is checked.
    auto pause = end->timers->sleep(CompetitionController::kResultsPause);
    co_await std::move(pause);
    if (!alive || !controller)
        co_return;
    auto check = end->networkInfo->isConnected();
    const bool connected = co_await std::move(check);
    if (!alive || !controller)
        co_return;
    // With no connection or no attempt id the attempt stays offlinePending, and the row saved
    // above keeps its pending status.
    if (!connected || !end->attemptId) {
        putIfAlive([](QuizState &s) { s.phase = QuizPhase::offlinePending; });
        co_return;
    }
    try {
        auto settle = competitionSettleSends(end);
        const bool arrived = co_await std::move(settle);
        // Throwing reuses the catch below, so answers that did not arrive lead to offlinePending
        // instead of calling finishQuiz.
        if (!arrived)
            throw std::runtime_error("some answers did not reach the backend; the replay sends them");
        if (!alive || !controller)
            co_return;
        // Reached only when every answer has arrived or was refused with a 4xx.
        auto finish = end->repository->finishQuiz(*end->attemptId, end->timeTaken);
        const QuizFinishResponse reply = co_await std::move(finish);
        if (!alive || !controller)
            co_return;
        QList<vantrel_quiz::LeaderboardEntry> top;
        // A leaderboard failure is absorbed, and the results then carry an empty top list.
        try {
            auto board = end->repository->getLeaderboard(end->weekId, end->category);
            top = co_await std::move(board);
        } catch (const std::exception &e) {
            AppLogger::w(QStringLiteral("QuizController: getLeaderboard failed: ") + exceptionText(e));
        }
        // Saved again for the same week and category, now marked synced and carrying the backend's
        // scores.
        QuizAttemptsCompanion row;
        row.weekId = end->weekId;
        row.ageCategory = ageCategoryName(end->category);
        row.answersJson = std::optional<QString>(competitionAnswersJson(end->answers));
        row.totalScore = std::optional<qint64>(reply.totalScore);
        row.baseScore = std::optional<qint64>(reply.baseScore);
        row.speedBonus = std::optional<qint64>(reply.speedBonus);
        row.correctAnswers = std::optional<qint64>(reply.correctAnswers);
        row.totalQuestions = static_cast<qint64>(end->questionCount);
        row.timeTakenSeconds = std::optional<qint64>(end->timeTaken);
        row.submittedAt = std::optional<QDateTime>(end->timeService->now());
        row.syncStatus = QStringLiteral("synced");
        auto save = competitionSaveRow(end->store, std::move(row));
        // If this save throws, requestSync and the results are skipped, and the catch sets
        // offlinePending.
        co_await std::move(save);
        end->playRecorder->requestSync();
        QuizResult result;
        result.correctAnswers = reply.correctAnswers;
        result.totalQuestions = end->questionCount;
        result.baseScore = reply.baseScore;
        result.speedBonus = reply.speedBonus;
        result.totalScore = reply.totalScore;
        result.timeTakenSeconds = end->timeTaken;
        result.rank = reply.rank;
        result.topEntries = top;
        result.revealedCorrect = reply.revealedCorrect;
        putIfAlive([&result](QuizState &s) {
            s.phase = QuizPhase::results;
            s.result = result;
        });
    } catch (const std::exception &e) {
        AppLogger::w(QStringLiteral("QuizController: finishQuiz failed: ") + exceptionText(e));
        putIfAlive([](QuizState &s) { s.phase = QuizPhase::offlinePending; });
    }
}

} // namespace

CompetitionController::CompetitionController(Dependencies deps) : deps_(std::move(deps))
{
    // The first access check runs on the next turn, so watchers see the initial state first.
    deps_.timers->singleShot(std::chrono::milliseconds(0), this, [this] {
        // initialized is emitted only while the mounted_ token is still valid after the check.
        spawnGuarded([this]() -> QCoro::Task<void> {
            const LivenessToken alive = mounted_.token();
            auto check = initialize();
            co_await std::move(check);
            if (!alive)
                co_return;
            m_initialized = true;
            emit initialized();
        });
    });
}

// Stops the countdown timer before the controller's members go away.
CompetitionController::~CompetitionController() { stopCountdown(); }

// Only intermediate, advanced and expert are matched, so a missing text, the beginner name or any
// other text all give beginner.
AgeCategory CompetitionController::categoryFromUserText(const std::optional<QString> &text)
{
    if (text) {
        for (AgeCategory c : {AgeCategory::intermediate, AgeCategory::advanced, AgeCategory::expert})
            if (*text == ageCategoryName(c))
                return c;
    }
    return AgeCategory::beginner;
}

int CompetitionController::timeTakenSeconds(AgeCategory category, int secondsLeft)
{
    // For example, if the category allows 600 s and 45 are left, the result is 555; a negative
    // difference clamps to 0.
    return std::max(0, ageCategoryDurationSeconds(category) - secondsLeft);
}

QCoro::Task<void> CompetitionController::refreshAccess()
{
    // Skipped while inProgress so that a refresh can't overwrite a running attempt's state.
    if (state().phase == QuizPhase::inProgress)
        co_return;
    auto check = initialize();
    co_await std::move(check);
}

QCoro::Task<void> CompetitionController::initialize()
{
    // Revoking first invalidates any earlier check that is still waiting, so only the newest check
    // can write state.
    initGuard_.revoke();
    const LivenessToken current = initGuard_.token();
    // Copied so that the shared pointers stay held across every await below.
    const auto deps = deps_;
    // A check that a newer one superseded, or that finds an attempt running, leaves the state alone.
    const auto stale = [this, &current] { return !current || state().phase == QuizPhase::inProgress; };
    // Without a user the state goes back to its defaults.
    if (!deps.userId) {
        setState(QuizState{});
        co_return;
    }
    auto readCategory = deps.store->categoryTextOf(*deps.userId);
    const std::optional<QString> categoryText = co_await std::move(readCategory);
    if (stale())
        co_return;
    const AgeCategory category = categoryFromUserText(categoryText);
    // The clock is synced before now() is used to pick this week's row.
    if (!deps.timeService->synced()) {
        auto sync = deps.timeService->syncTime();
        co_await std::move(sync);
        if (stale())
            co_return;
    }
    auto check = deps.networkInfo->isConnected();
    const bool connected = co_await std::move(check);
    if (stale())
        co_return;
    auto readAttempt = deps.store->thisWeeksAttempt(deps.timeService->now());
    const auto local = co_await std::move(readAttempt);
    if (stale())
        co_return;
    QuizState next = state();
    next.category = category;
    // This week's local row locks as alreadyAttempted when offline, or when online but not yet
    // synced; a synced row seen online falls through to the backend status, which then decides.
    if (local && (!connected || local->syncStatus != QStringLiteral("synced"))) {
        next.phase = QuizPhase::locked;
        next.lockReason = LockReason::alreadyAttempted;
        setState(std::move(next));
        co_return;
    }
    // Offline with no local row: the schedule is unknown, so nextWindowOpen is cleared and the
    // home card shows its offline variant.
    if (!connected) {
        next.phase = QuizPhase::locked;
        next.lockReason = LockReason::outsideWindow;
        next.nextWindowOpen.reset();
        setState(std::move(next));
        co_return;
    }
    try {
        auto request = deps.repository->getStatus();
        const QuizStatusResponse status = co_await std::move(request);
        if (stale())
            co_return;
        // State is re-read after the await so that changes made meanwhile are kept.
        next = state();
        next.category = category;
        if (status.phase == QStringLiteral("open")) {
            next.phase = QuizPhase::open;
            next.lockReason = LockReason::none;
            next.closeAt = status.closeAt;
        } else {
            next.phase = QuizPhase::locked;
            next.nextWindowOpen = status.nextWindowOpen;
            next.closeAt = status.closeAt;
            next.graceEndAt = status.graceEndAt;
            // The backend's reason outranks the phase: alreadyAttempted is checked before
            // grace_period.
            if (status.reason == QStringLiteral("alreadyAttempted"))
                next.lockReason = LockReason::alreadyAttempted;
            else if (status.phase == QStringLiteral("grace_period"))
                next.lockReason = LockReason::gracePeriod;
            else
                next.lockReason = LockReason::outsideWindow;
        }
        setState(std::move(next));
    } catch (const std::exception &e) {
        // A failed status request ends in the same state as being offline.
        AppLogger::w(QStringLiteral("QuizController: Failed to get status: ") + exceptionText(e));
        if (stale())
            co_return;
        next = state();
        next.category = category;
        next.phase = QuizPhase::locked;
        next.lockReason = LockReason::outsideWindow;
        next.nextWindowOpen.reset();
        setState(std::move(next));
    }
}

QCoro::Task<void> CompetitionController::startQuiz()
{
    // starting_ blocks a second start while the request is running.
    if (state().phase != QuizPhase::open || starting_)
        co_return;
    starting_ = true;
    const LivenessToken alive = mounted_.token();
    const auto deps = deps_;
    const AgeCategory category = state().category;
    QuizStartResponse reply;
    try {
        auto request = deps.repository->startQuiz(category);
        reply = co_await std::move(request);
    } catch (const std::exception &e) {
        AppLogger::w(QStringLiteral("QuizController: startQuiz failed: ") + exceptionText(e));
        if (!alive)
            co_return;
        starting_ = false;
        const auto *http = dynamic_cast<const HttpClientException *>(&e);
        const std::optional<ApiError> error = http ? ApiError::fromDio(*http) : std::nullopt;
        // Only 409 replies change state: QUIZ_WINDOW_CLOSED locks outside the window, taking
        // nextWindowOpen from the details when present, and QUIZ_ALREADY_ATTEMPTED locks as
        // attempted. Any other failure leaves the phase open, with starting_ cleared, so the
        // learner can start again.
        if (error && error->statusCode == 409) {
            QuizState next = state();
            if (error->code == QStringLiteral("QUIZ_WINDOW_CLOSED")) {
                next.phase = QuizPhase::locked;
                next.lockReason = LockReason::outsideWindow;
                next.nextWindowOpen.reset();
                if (error->details)
                    if (const auto when = json_fields::lenientText(*error->details, QStringLiteral("nextWindowOpen")))
                        next.nextWindowOpen = json_fields::parseIsoDateTime(*when);
                setState(std::move(next));
            } else if (error->code == QStringLiteral("QUIZ_ALREADY_ATTEMPTED")) {
                next.phase = QuizPhase::locked;
                next.lockReason = LockReason::alreadyAttempted;
                setState(std::move(next));
            }
        }
        co_return;
    }
    if (!alive)
        co_return;
    // Per-attempt bookkeeping starts fresh, with ended_ cleared and a new send tracker, so an
    // earlier attempt's failures are never resent.
    attemptId_ = reply.attemptId;
    ended_ = false;
    sends_ = std::make_shared<QuizAnswerSends>();
    // Every answer starts at -1, which submitAnswer reads as unanswered.
    QList<int> answers(reply.questions.size(), -1);
    // One week id for the whole attempt: its rows, the preference and the leaderboard.
    weekId_ = AppDatabase::currentWeekId(deps.timeService->now());
    if (!deps.store->rememberAttemptId(weekId_, reply.attemptId))
        AppLogger::e(QStringLiteral("QuizController: storing the attempt id failed; the attempt goes on"));
    QuizAttemptsCompanion row;
    row.weekId = weekId_;
    row.ageCategory = ageCategoryName(category);
    row.answersJson = std::optional<QString>(competitionAnswersJson(answers));
    row.syncStatus = QStringLiteral("in_progress");
    // started_at comes from the wall clock, while the week id and the countdown use the time
    // service.
    row.startedAt = std::optional<QDateTime>(deps.wallClock->now());
    row.totalQuestions = static_cast<qint64>(answers.size());
    // The in_progress row is saved in the background; the state changes without waiting for it.
    spawnGuarded(competitionSaveRow(deps.store, std::move(row)));
    QuizState next = state();
    next.phase = QuizPhase::inProgress;
    next.questions = reply.questions;
    next.currentIndex = 0;
    next.answers = answers;
    // Clamped to 0 to 86400 s, so an out-of-range backend duration can't give a negative or
    // oversized countdown.
    next.timeRemainingSeconds = static_cast<int>(std::clamp<qint64>(reply.durationSeconds, 0, 24 * 3600));
    next.result.reset();
    setState(std::move(next));
    // startCountdown reads timeRemainingSeconds from the state set just above, so it must come
    // after setState.
    startCountdown();
    starting_ = false;
}

void CompetitionController::writeAnswerRow(const QList<int> &answers)
{
    // Saves the answers so far in the background under the attempt's week id.
    QuizAttemptsCompanion row;
    row.weekId = weekId_;
    row.ageCategory = ageCategoryName(state().category);
    row.answersJson = std::optional<QString>(competitionAnswersJson(answers));
    row.totalQuestions = static_cast<qint64>(answers.size());
    spawnGuarded(competitionSaveRow(deps_.store, std::move(row)));
}

void CompetitionController::sendAnswer(int question, int option)
{
    // Nothing is sent until an attempt has both an id and a send tracker.
    if (!attemptId_ || !sends_)
        return;
    const auto sends = sends_;
    const auto repository = deps_.repository;
    const QString attemptId = *attemptId_;
    // begin runs before the coroutine is spawned, so a settle that starts meanwhile already counts
    // this send.
    sends->begin();
    spawnGuarded([sends, repository, attemptId, question, option]() -> QCoro::Task<void> {
        try {
            auto send = repository->sendAnswer(attemptId, question, option);
            co_await std::move(send);
        } catch (const std::exception &e) {
            AppLogger::w(QStringLiteral("QuizRemoteDataSource.submitAnswer failed: ") + exceptionText(e));
            // Only failures worth resending are kept for competitionSettleSends.
            if (competitionShouldResend(e))
                sends->failed.insert(question, option);
        }
        // end runs after both success and a caught failure, so inFlight is decremented either way.
        sends->end();
    });
}

void CompetitionController::submitAnswer(int option)
{
    const QuizState &s = state();
    // ended_ ignores taps that arrive after a time-out has already ended the attempt.
    if (s.phase != QuizPhase::inProgress || ended_)
        return;
    const auto question = s.currentQuestion();
    // Each question takes one answer: an index already holding something other than -1 is ignored.
    if (!question || s.currentIndex >= s.answers.size() || s.answers.at(s.currentIndex) != -1)
        return;
    // Out-of-range options are dropped, e.g. option 4 on a question with four options.
    if (option < 0 || option >= question->options.size())
        return;
    QList<int> answers = s.answers;
    const int index = s.currentIndex;
    answers[index] = option;
    // The row save and the send both start before the new state is published.
    writeAnswerRow(answers);
    sendAnswer(index, option);
    QuizState next = s;
    next.answers = answers;
    // The last answer publishes the full list and then ends the attempt; otherwise the index moves
    // on by one.
    if (s.isLastQuestion()) {
        setState(std::move(next));
        finishQuiz(answers);
        return;
    }
    next.currentIndex = index + 1;
    setState(std::move(next));
}

void CompetitionController::finishQuiz(QList<int> answers)
{
    // An attempt ends once: a time-out and a tap on the last question must not finish it twice.
    if (ended_)
        return;
    ended_ = true;
    stopCountdown();
    auto end = std::make_shared<CompetitionEnd>();
    end->store = deps_.store;
    end->timeService = deps_.timeService;
    end->networkInfo = deps_.networkInfo;
    end->repository = deps_.repository;
    end->playRecorder = deps_.playRecorder;
    end->timers = deps_.timers;
    // A fresh, empty tracker stands in when none exists, so the settle has nothing to wait for.
    end->sends = sends_ ? sends_ : std::make_shared<QuizAnswerSends>();
    end->attemptId = attemptId_;
    end->weekId = weekId_;
    end->category = state().category;
    end->answers = std::move(answers);
    end->questionCount = static_cast<int>(state().questions.size());
    // Time taken uses the category's length, not the backend's duration that seeded the countdown.
    end->timeTaken = timeTakenSeconds(state().category, state().timeRemainingSeconds);
    QPointer<CompetitionController> self(this);
    // The end holds the attempt guard's token, so reset can stop its publishing, and it publishes
    // through a QPointer so a deleted controller is not touched.
    spawnGuarded(competitionRunEnd(end, attemptGuard_.token(), self, [self](QuizState next) {
        if (self)
            self->setState(std::move(next));
    }));
}

void CompetitionController::startCountdown()
{
    stopCountdown();
    // The deadline is absolute, so late ticks still measure real time; each tick recomputes the
    // seconds from it.
    deadline_ = deps_.timeService->now().addSecs(state().timeRemainingSeconds);
    countdown_ = deps_.timers->createTimer();
    connect(countdown_.get(), &AppTimer::timeout, this, [this] { onTick(); });
    // Ticking every 500 ms, twice per displayed second, keeps the shown value close to the
    // deadline.
    countdown_->start(kTick);
}

void CompetitionController::stopCountdown()
{
    if (countdown_) {
        countdown_->stop();
        countdown_.reset();
    }
}

void CompetitionController::onTick()
{
    const qint64 leftMs = deps_.timeService->now().msecsTo(deadline_);
    // Under a full second left counts as time up, since 999 ms would otherwise display 0 while the
    // quiz kept running.
    if (leftMs < 1000) {
        stopCountdown();
        QuizState next = state();
        next.timeRemainingSeconds = 0;
        const QList<int> answers = next.answers;
        setState(std::move(next));
        // finishQuiz receives the answers as they stand, with unanswered questions still -1.
        finishQuiz(answers);
        return;
    }
    // Truncated, so 1999 ms shows 1.
    const int seconds = static_cast<int>(leftMs / 1000);
    // State is published only when the whole second changes, not on every tick.
    if (seconds != state().timeRemainingSeconds) {
        QuizState next = state();
        next.timeRemainingSeconds = seconds;
        setState(std::move(next));
    }
}

void CompetitionController::reset()
{
    stopCountdown();
    attemptId_.reset();
    sends_.reset();
    starting_ = false;
    ended_ = false;
    // Revoking attemptGuard_ means an end already running publishes nothing more into the fresh
    // state.
    attemptGuard_.revoke();
    setState(QuizState{});
    // A fresh access check follows the reset.
    spawnGuarded(initialize());
}
