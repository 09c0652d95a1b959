/*
 * Runs the scripted opponent as a resident of online presence: events addressed to it arrive
 * through receive, and what it sends re-enters presence as if from its own connection. It accepts
 * challenges itself after the configured delay and acknowledges "match_ready" at once. Every other
 * event goes to the handler a game server registered under that name.
 */
#include "dev_backend/modules/online/scripted_opponent.h"

#include "app/platform/timer_factory.h"
#include "dev_backend/backend_context.h"
#include "dev_backend/modules/online/challenge_board.h"
#include "dev_backend/modules/online/online_presence.h"
#include "dev_backend/progress_store.h"
#include "dev_backend/user_store.h"

ScriptedOpponent::ScriptedOpponent(BackendContext &context, OnlinePresence &presence, ChallengeBoard &board)
    : context_(context), presence_(presence), board_(board)
{
    presence.addResident(kId, [this](const QString &event, const QJsonObject &data) { receive(event, data); });
}

void ScriptedOpponent::seed(BackendContext &context)
{
    // The profile is written only when ensurePersonal returns true.
    if (context.users.ensurePersonal(kId, QStringLiteral("practice.pal@vantrel.test"), kName))
        context.users.update(kId, UserStore::Profile{.avatarKey = QStringLiteral("avatar_07"),
                                                     .ageCategory = QStringLiteral("expert"),
                                                     .registrationStatus = QStringLiteral("completed")});
    // Progress totals are seeded on every seed run, whether or not the user row already existed.
    context.progress.seedTotals(kId, 900, 450);
}

void ScriptedOpponent::sendEvent(const QString &event, const QJsonValue &data) { presence_.receiveFromResident(kId, event, data); }

void ScriptedOpponent::receive(const QString &event, const QJsonObject &data)
{
    if (event == QStringLiteral("incoming_challenge")) {
        const QString challengeId = data.value(QStringLiteral("challengeId")).toString();
        // challengeId is captured by value so the delayed accept still has it after this handler
        // returns.
        context_.timers.singleShot(std::chrono::seconds(context_.options.opponentDelaySeconds), this,
                                   [this, challengeId]() { board_.answer(challengeId, ChallengeBoard::Answer::accept); });
        return;
    }
    if (event == QStringLiteral("match_ready")) {
        sendEvent(QStringLiteral("match_ready_ack"), QJsonObject{{QStringLiteral("matchId"), data.value(QStringLiteral("matchId"))}});
        return;
    }
    // An event with no registered handler yields an empty std::function, which tests false, so the
    // event is dropped.
    if (const auto handler = handlers_.value(event))
        handler(data);
}
