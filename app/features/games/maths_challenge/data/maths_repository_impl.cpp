/*
 * Turns the speed race's calls into messages on the live connection, and the connection's incoming
 * race messages into typed events. Each send builds a JSON object keyed by the match id and hands
 * it to the service. Subscriptions go through LiveMatchEvents::listen with the event names to
 * watch: raceMatchId tells it which match a message belongs to, and parseRaceEvent turns one
 * message into zero, one or two events. The match-start gate is either the shared one from the
 * dependencies or one the constructor builds, and acknowledgeMatchAndStart only waits on it.
 */
#include "app/features/games/maths_challenge/data/maths_repository_impl.h"

#include "app/core/exceptions/app_exception.h"
#include "app/core/services/live_match_events.h"
#include "app/core/services/match_start_gate.h"
#include "app/core/services/vantrel_ws_service.h"
#include "app/core/utils/json_fields.h"
#include "app/features/games/maths_challenge/domain/models/round_outcome.h"
#include "app/features/games/maths_challenge/domain/services/maths_generator.h"

#include <cmath>

namespace {

// Names the server puts on incoming race messages; parseRaceEvent compares them exactly, so a
// message under any other name gives no events.
const QString kRaceStateUpdate = QStringLiteral("race:state_update");
const QString kRaceRoundComplete = QStringLiteral("race:round_complete");
const QString kRaceAnswerResult = QStringLiteral("race:answer_result");
const QString kRaceStartNextRound = QStringLiteral("race:start_next_round");
const QString kRaceMatchResults = QStringLiteral("race:match_results");
const QString kRaceOpponentGesture = QStringLiteral("race:opponent_gesture");
// Names of the messages this client sends; each goes out with a JSON object that carries the match
// id.
const QString kRaceSubmitAnswer = QStringLiteral("race:submit_race_answer");
const QString kRaceSendGesture = QStringLiteral("race:send_gesture");
const QString kRaceForfeit = QStringLiteral("race:forfeit");
const QString kRaceResume = QStringLiteral("race:resume");
// Used when an opponent's gesture message carries no readable gesture.
const QString kRaceDefaultGesture = QStringLiteral("wave");
// Used when a state update has no matchTimerMs; 60'000 ms becomes 60 seconds, the same as
// RaceGameData's starting matchTimer.
constexpr qint64 kRaceDefaultTimerMs = 60'000;

} // namespace

MathsRepositoryImpl::MathsRepositoryImpl(Dependencies dependencies)
    : m_deps(std::move(dependencies)), m_gate(m_deps.gate)
{
    // Without a shared gate the repository builds its own over the same service and timer factory,
    // so m_gate is never null after construction.
    if (!m_gate)
        m_gate = std::make_shared<MatchStartGate>(m_deps.service, m_deps.timers);
}

MathsRepositoryImpl::~MathsRepositoryImpl() = default;

// Dereferences wallClock, so that dependency must be set before the first problem is asked for.
MathProblem MathsRepositoryImpl::fetchNextProblem(int)
{
    return MathsGenerator::generateEasyProblem(*m_deps.wallClock);
}

std::optional<QString> MathsRepositoryImpl::raceMatchId(const QJsonObject &data)
{
    const QJsonValue matchId = data.value(QStringLiteral("matchId"));
    // A matchId key that is present but null counts as missing and falls back to duelId. A matchId
    // of any other non-text type does not fall back; lenientText gets it as it is.
    const bool absent = matchId.isUndefined() || matchId.isNull();
    return json_fields::lenientText(absent ? data.value(QStringLiteral("duelId")) : matchId);
}

std::vector<SpeedRaceEvent> MathsRepositoryImpl::parseRaceEvent(const QString &name, const QJsonValue &value)
{
    // The type check comes before the name checks, so non-object data throws even for a message
    // that is not a race event.
    if (!value.isObject())
        throw JsonTypeException(QStringLiteral("data is not an object"));
    const QJsonObject data = value.toObject();
    if (name == kRaceStateUpdate) {
        // The milliseconds are rounded up to whole seconds: 59,001 ms gives 60, 1 ms gives 1, and
        // only 0 gives 0.
        const qint64 ms = json_fields::truncatedInteger(data, QStringLiteral("matchTimerMs"), kRaceDefaultTimerMs);
        const int seconds = json_fields::fittedInt(static_cast<qint64>(std::ceil(static_cast<double>(ms) / 1000.0)),
                                                   QStringLiteral("matchTimerMs"));
        std::vector<SpeedRaceEvent> events;
        events.reserve(2); // the tick and the positions: one allocation
        events.emplace_back(RoundTimerTickEvent{seconds});
        // Without playerPositions the update gives the tick alone. With it, a missing p1 or p2
        // reads as 0.
        if (const auto positions = json_fields::optionalObject(data, QStringLiteral("playerPositions"))) {
            const int p1 = json_fields::truncatedInt(*positions, QStringLiteral("p1"), 0);
            const int p2 = json_fields::truncatedInt(*positions, QStringLiteral("p2"), 0);
            events.emplace_back(PlayerPositionsEvent{p1, p2});
        }
        return events;
    }
    if (name == kRaceRoundComplete)
        return {RoundEndedEvent{json_fields::text(data, QStringLiteral("roundWinner"), roundOutcomeLabel(RoundOutcome::tie))}};
    // These three pass the raw data on, so the race rules read its fields themselves.
    if (name == kRaceAnswerResult)
        return {AnswerResultEvent{data}};
    if (name == kRaceStartNextRound)
        return {NextRoundStartedEvent{data}};
    if (name == kRaceMatchResults)
        return {MatchResultsEvent{data}};
    // Any other name gives no events and no error.
    return {};
}

Subscription MathsRepositoryImpl::subscribeToRaceEvents(const QString &matchId, EventHandler onEvent,
                                                        ErrorHandler onError)
{
    // The lambda owns both handlers. A message is parsed in full before any handler runs, so one
    // that fails to read delivers none of its events and reports a single error. Later messages
    // keep arriving.
    return LiveMatchEvents::listen(
        *m_deps.service, {kRaceStateUpdate, kRaceRoundComplete, kRaceAnswerResult, kRaceStartNextRound, kRaceMatchResults}, matchId,
        [onEvent = std::move(onEvent), onError = std::move(onError)](const QJsonObject &envelope) {
            std::vector<SpeedRaceEvent> events;
            try {
                events = parseRaceEvent(envelope.value(QStringLiteral("event")).toString(),
                                        envelope.value(QStringLiteral("data")));
            } catch (const std::exception &e) {
                // The error carries the caught exception so a listener can rethrow it. With no
                // error handler set, the failure goes nowhere.
                if (onError)
                    onError(StreamError{QString::fromUtf8(e.what()), std::current_exception()});
                return;
            }
            for (const SpeedRaceEvent &event : events)
                if (onEvent)
                    onEvent(event);
        },
        &MathsRepositoryImpl::raceMatchId);
}

Subscription MathsRepositoryImpl::subscribeToGestures(GestureHandler onGesture)
{
    // std::nullopt turns off match filtering, so no match-id reader is passed here.
    return LiveMatchEvents::listen(*m_deps.service, {kRaceOpponentGesture}, std::nullopt,
                                   [onGesture = std::move(onGesture)](const QJsonObject &envelope) {
                                       if (onGesture)
                                           onGesture(LiveMatchEvents::gestureOf(envelope).value_or(kRaceDefaultGesture));
                                   });
}

void MathsRepositoryImpl::submitRaceAnswer(const QString &matchId, const AttemptResult &result)
{
    // Only what was chosen, how long it took and the hints used go out; isCorrect and
    // submissionType are not sent.
    m_deps.service->send(kRaceSubmitAnswer, QJsonObject{{QStringLiteral("matchId"), matchId},
                                                    {QStringLiteral("problemId"), result.problemId},
                                                    {QStringLiteral("chosenAnswer"), result.chosenAnswer},
                                                    {QStringLiteral("timeTakenMs"), static_cast<qint64>(result.timeMs)},
                                                    {QStringLiteral("hintsUsed"), result.hintsUsed}});
}

void MathsRepositoryImpl::sendGesture(const QString &matchId, const QString &gesture)
{
    // The trailing true makes the message volatile, so it is dropped instead of queued while the
    // connection is down.
    m_deps.service->send(kRaceSendGesture,
                         QJsonObject{{QStringLiteral("matchId"), matchId}, {QStringLiteral("gesture"), gesture}}, true);
}

void MathsRepositoryImpl::forfeitMatch(const QString &matchId)
{
    m_deps.service->send(kRaceForfeit, QJsonObject{{QStringLiteral("matchId"), matchId}});
}

void MathsRepositoryImpl::requestResume(const std::optional<QString> &matchId)
{
    // With no id, matchId is sent as JSON null rather than left out.
    m_deps.service->send(kRaceResume, QJsonObject{{QStringLiteral("matchId"),
                                               matchId ? QJsonValue(*matchId) : QJsonValue(QJsonValue::Null)}});
}

QCoro::Task<QJsonObject> MathsRepositoryImpl::acknowledgeMatchAndStart(QString matchId)
{
    // The gate is copied into the coroutine's frame before it suspends. After that point nothing
    // reads the repository, and the frame's own reference keeps the gate alive until the wait
    // ends.
    const std::shared_ptr<MatchStartGate> gate = m_gate;
    auto started = gate->started(matchId);
    co_return co_await std::move(started);
}
