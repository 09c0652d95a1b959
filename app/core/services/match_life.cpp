/*
 * Shared life of a live match, built on LiveMatchResume and the connection's event stream. begin
 * resets and follows the connection, started adds the abort listener and the resume answers, and
 * followOpponent adds forfeit and reconnect listeners; the match's subscriptions sit in m_scope
 * until stop or leave. Handlers reach the game only through the Game callbacks, and every flag
 * edit goes through change, which copies the game's flags, edits them and writes them back.
 * Delayed actions run only while the game is live.
 */
#include "app/core/services/match_life.h"

#include "app/core/exceptions/app_exception.h"
#include "app/core/services/app_clock.h"
#include "app/core/services/live_match_events.h"
#include "app/core/services/play_recorder.h"
#include "app/core/services/vantrel_ws_service.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/json_fields.h"
#include "app/platform/timer_factory.h"

MatchLife::MatchLife(Dependencies dependencies, Rules rules, Requests requests, Game game)
    : m_deps(std::move(dependencies)), m_rules(std::move(rules)), m_requests(std::move(requests)), m_game(std::move(game)),
      m_resume(m_deps.service, m_rules.prefix + QStringLiteral("resume_state"),
               m_rules.prefix + QStringLiteral("resume_failed"), resumeHooks())
{
}

MatchLife::~MatchLife()
{
    stop();
}

LiveMatchResume::Hooks MatchLife::resumeHooks()
{
    return {.isLive = [this] { return m_game.isLive(); },
            .onLost = [this] { onConnectionLost(); },
            .onBack =
                [this] {
                    // Only a return during an undecided match marked reconnecting asks to resume;
                    // a return during the search does nothing.
                    if (m_game.flags().isReconnecting && !m_game.isDecided())
                        m_resume.request();
                },
            .sendRequest = [this] { m_requests.sendResume(m_matchId); },
            .isDecided = [this] { return m_game.isDecided(); },
            .matchId = [this] { return m_matchId; },
            .readSnapshot = m_game.readSnapshot,
            .onFailed = [this](const std::optional<QString> &reason) { onResumeFailed(reason); },
            .onUnreadable = m_game.onUnreadableSnapshot};
}

void MatchLife::change(const std::function<void(LiveMatchFlags &)> &edit)
{
    // Fields the edit leaves alone keep the game's current values.
    LiveMatchFlags flags = m_game.flags();
    edit(flags);
    m_game.setFlags(flags);
}

void MatchLife::later(std::chrono::milliseconds delay, std::function<void()> action)
{
    m_deps.timers->singleShot(delay, &m_delays, [this, action = std::move(action)] {
        // A game unmounted meanwhile gets no delayed action.
        if (m_game.isLive())
            action();
    });
}

// ---- start and scope --------------------------------------------------------------------------------------

void MatchLife::begin()
{
    // The last match's listeners stop before its id and finish are reset.
    stop();
    m_matchId.reset();
    m_finished = false;
    m_resume.clearPending();
    m_resume.followConnection();
}

MatchStartError MatchLife::startFailed(const std::exception_ptr &failure) const
{
    AppLogger::w(QStringLiteral("%1: start failed: %2").arg(m_rules.logTag, exceptionText(failure)));
    // The error is chosen from the failure together with the connection's current state.
    return MatchStartError::fromStartFailure(failure, m_deps.service->state());
}

void MatchLife::started(const QString &matchId)
{
    m_matchId = matchId;
    hold(LiveMatchEvents::listen(*m_deps.service, {QStringLiteral("match_aborted")}, matchId,
                                 [this](const QJsonObject &envelope) {
                                     // Once decided, an abort would turn the result into a failed start.
                                     if (!m_game.isLive() || m_game.isDecided())
                                         return;
                                     // The reconnecting flag is cleared before the game ends, so
                                     // an ended game shows no reconnect.
                                     change([](LiveMatchFlags &f) { f.isReconnecting = false; });
                                     m_game.endWithoutResult(MatchStartError::fromReason(json_fields::lenientText(
                                         LiveMatchEvents::dataOf(envelope), QStringLiteral("reason"))));
                                 }));
    m_resume.listenForAnswers();
}

void MatchLife::followOpponent()
{
    // Without a started match there is nothing to follow: this must come after started.
    if (!m_matchId)
        return;
    hold(LiveMatchEvents::listen(*m_deps.service, m_rules.opponentForfeits, *m_matchId, [this](const QJsonObject &) {
        if (!m_game.isLive() || m_game.isDecided())
            return;
        AppLogger::i(QStringLiteral("%1: Opponent forfeited.").arg(m_rules.opponentLogTag));
        change([](LiveMatchFlags &f) { f.opponentForfeited = true; });
        m_game.endByForfeit(ForfeitBy::opponent);
    }));
    // Not filtered by match: onOpponentConnection checks the match and the player itself.
    hold(LiveMatchEvents::listen(*m_deps.service, {LiveMatchEvents::kPlayerReconnecting, LiveMatchEvents::kPlayerReconnected},
                                 std::nullopt, [this](const QJsonObject &envelope) {
                                     if (m_game.isLive())
                                         onOpponentConnection(envelope);
                                 }));
}

void MatchLife::stop()
{
    m_resume.stop();
    // Cancelling may run inside one of these listeners: the scope is emptied before any of them goes.
    std::vector<Subscription> scope = std::exchange(m_scope, {});
    // Destroying the moved-out subscriptions cancels them while m_scope is already empty.
    scope.clear();
}

void MatchLife::leave()
{
    stop();
    m_matchId.reset();
    m_resume.clearPending();
}

bool MatchLife::finish()
{
    // A second finish records nothing.
    if (m_finished)
        return false;
    m_finished = true;
    m_resume.clearPending();
    // Neither is waited for; the recording holds its own recorder, so it outlives the match.
    if (const std::shared_ptr<PlayRecorder> recorder = m_deps.recorder) {
        spawnGuarded([recorder]() -> QCoro::Task<void> {
            auto record = recorder->recordPlay();
            co_await std::move(record);
        });
        // Asked at once, without waiting for the recording to complete.
        recorder->requestSync();
    }
    return true;
}

// ---- forfeits ---------------------------------------------------------------------------------------------

bool MatchLife::forfeit()
{
    // Refused after the opponent's forfeit, so its result is not overwritten.
    if (!m_matchId || m_game.isDecided() || m_game.flags().opponentForfeited)
        return false;
    m_requests.sendForfeit(*m_matchId);
    change([](LiveMatchFlags &f) { f.playerForfeited = true; });
    // The flag is written before endByForfeit so the game reads whose forfeit it was.
    m_game.endByForfeit(ForfeitBy::player);
    return true;
}

// ---- connections and resume -------------------------------------------------------------------------------

void MatchLife::onConnectionLost()
{
    // A loss after the result or after the finish changes nothing.
    if (m_game.isDecided() || m_finished)
        return;
    // No match id means the match was still being searched for, so the search is dropped rather
    // than resumed.
    if (!m_matchId) {
        AppLogger::w(QStringLiteral("%1: Disconnected during search. Aborting.").arg(m_rules.logTag));
        change([](LiveMatchFlags &f) { f.connectionLostError = true; });
        // Following the connection stops, so later losses do not abandon twice.
        m_resume.stop();
        m_game.abandon();
        return;
    }
    // During a match only the flag is set; onBack asks to resume once the connection returns.
    change([](LiveMatchFlags &f) { f.isReconnecting = true; });
}

void MatchLife::onResumeFailed(const std::optional<QString> &reason)
{
    change([](LiveMatchFlags &f) { f.isReconnecting = false; });
    // A reason that does not count ends without a result; any other makes the player lose.
    if (MatchStartError::isNotCounted(reason)) {
        m_game.endWithoutResult(MatchStartError::fromReason(reason));
        return;
    }
    AppLogger::w(QStringLiteral("%1: Resume failed (session expired). Forcing defeat.").arg(m_rules.logTag));
    // Both forfeit flags are set so the player counts as the loser even after an opponent forfeit
    // flag.
    change([](LiveMatchFlags &f) {
        f.playerForfeited = true;
        f.opponentForfeited = false;
    });
    m_game.endByForfeit(ForfeitBy::expiredResume);
}

void MatchLife::onOpponentConnection(const QJsonObject &envelope)
{
    if (!m_matchId || m_game.isDecided())
        return;
    // Without a sessionUserId reader the user is unknown, and isAboutOpponent rejects every
    // message.
    if (!LiveMatchEvents::isAboutOpponent(envelope, *m_matchId, m_deps.sessionUserId ? m_deps.sessionUserId() : std::nullopt))
        return;
    if (envelope.value(QStringLiteral("event")).toString() == LiveMatchEvents::kPlayerReconnecting) {
        AppLogger::i(QStringLiteral("%1: Opponent disconnected, %2").arg(m_rules.opponentLogTag, m_rules.opponentAwayNote));
        change([](LiveMatchFlags &f) { f.isOpponentReconnecting = true; });
        return;
    }
    // A reconnected message with no earlier reconnecting one changes nothing.
    if (!m_game.flags().isOpponentReconnecting) {
        AppLogger::i(QStringLiteral("%1: Ignoring redundant player_reconnected event.").arg(m_rules.opponentLogTag));
        return;
    }
    AppLogger::i(QStringLiteral("%1: Opponent successfully reconnected!%2")
                     .arg(m_rules.opponentLogTag,
                          m_rules.resumeOnOpponentReturn ? QStringLiteral(" Requesting true server state...") : QString()));
    change([](LiveMatchFlags &f) { f.isOpponentReconnecting = false; });
    // Only rules that ask for it resync the match's state on the opponent's return.
    if (m_rules.resumeOnOpponentReturn)
        m_resume.request();
}

// ---- gestures ---------------------------------------------------------------------------------------------

void MatchLife::sendGesture(const QString &gesture)
{
    if (!m_matchId || !m_game.isLive())
        return;
    const std::chrono::milliseconds now = m_deps.clock->elapsed();
    // Gestures sent at 0 ms and 2500 ms: the second is dropped, and one at 3000 ms goes through; a
    // dropped gesture does not move m_lastGestureAt.
    if (m_lastGestureAt && now - *m_lastGestureAt < kGestureSpacing)
        return;
    m_lastGestureAt = now;
    // Shown here before it is sent.
    showGesture(&LiveMatchFlags::playerGesture, m_playerGestures, gesture);
    m_requests.sendGesture(*m_matchId, gesture);
}

void MatchLife::showOpponentGesture(const QString &gesture)
{
    if (m_game.isLive())
        showGesture(&LiveMatchFlags::opponentGesture, m_opponentGestures, gesture);
}

void MatchLife::showGesture(std::optional<QString> LiveMatchFlags::*field, int &counter, const QString &gesture)
{
    change([&](LiveMatchFlags &f) { f.*field = gesture; });
    // Each gesture takes the next number from its side's counter.
    const int mine = ++counter;
    later(kGestureShown, [this, field, &counter, mine] {
        // Under newestKeepsItsTime, gestures at 0 s (number 1) and 2 s (number 2): at 3 s the
        // counter is 2, so the first timer leaves the second shown until 5 s. Under
        // eachClearsAfterItsTime the 3 s timer clears it.
        if (m_rules.gestureClearing == GestureClearing::newestKeepsItsTime && mine != counter)
            return;
        change([&](LiveMatchFlags &f) { (f.*field).reset(); });
    });
}
