/*
 * Drives the scripted opponent through races using only the race's own messages. Each match gets a
 * Race holding the open problem, a salted SeededRandom for its choices, a generation counter and a
 * QObject scope that its timers are bound to. Each problem that arrives schedules an answer
 * through plan, and the answer fires only if the generation is still the one plan set, so a newer
 * problem or a round end voids it. begin starts a race on "race:race_started" once the hub knows
 * the match, and "race:match_results" ends it through stop.
 */
#include "dev_backend/modules/online/scripted_race_play.h"

#include "app/core/domain/seeded_random.h"
#include "app/platform/timer_factory.h"
#include "dev_backend/backend_context.h"
#include "dev_backend/modules/online/match_hub.h"
#include "dev_backend/modules/online/scripted_opponent.h"

#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace {
// Its choices are drawn apart from the problems' stream, which the server draws from the seed itself.
constexpr quint64 kScriptedRaceChoiceSalt = 0x2f6b9d3e81c4a507ULL;
} // namespace

// One match's race state, created in begin and destroyed by stop or by a later begin for the same
// match.
struct ScriptedRacePlay::Race {
    explicit Race(qint64 seed) : choices(static_cast<std::int64_t>(static_cast<quint64>(seed) ^ kScriptedRaceChoiceSalt)) {}
    // deleteLater removes the scope once control returns to the event loop. When the scope is
    // already gone, the QPointer is null and nothing happens.
    ~Race()
    {
        if (scope)
            scope->deleteLater();
    }
    SeededRandom choices;
    QString problemId;
    QString correct;
    QStringList options;
    int generation = 0; // a planned answer counts only while no newer plan or round end came
    std::chrono::milliseconds thinking{0};
    bool waveDue = false;
    // The scope has no parent; it is deleted either by this destructor or by ScriptedRacePlay's
    // destructor.
    QPointer<QObject> scope = new QObject();
};

ScriptedRacePlay::ScriptedRacePlay(BackendContext &context, MatchHub &hub, ScriptedOpponent &opponent,
                                   std::chrono::milliseconds countdown)
    : context_(context), hub_(hub), opponent_(opponent), countdown_(countdown)
{
    opponent.onEvent(QStringLiteral("race:race_started"), [this](const QJsonObject &data) { begin(data); });
    opponent.onEvent(QStringLiteral("race:answer_result"), [this](const QJsonObject &data) { problemArrived(data); });
    opponent.onEvent(QStringLiteral("race:start_next_round"), [this](const QJsonObject &data) { problemArrived(data); });
    opponent.onEvent(QStringLiteral("race:round_complete"), [this](const QJsonObject &data) { roundEnded(data); });
    opponent.onEvent(QStringLiteral("race:opponent_gesture"), [this](const QJsonObject &data) { waved(data); });
    opponent.onEvent(QStringLiteral("race:match_results"), [this](const QJsonObject &data) {
        stop(data.value(QStringLiteral("matchId")).toString());
    });
}

// The scopes are deleted at once here. Their QPointers then read null, so the Race destructors
// that follow have nothing left to deleteLater.
ScriptedRacePlay::~ScriptedRacePlay()
{
    for (auto &[id, race] : races_)
        delete race->scope.data();
}

// Null when the matchId is missing or names no running race.
ScriptedRacePlay::Race *ScriptedRacePlay::raceOf(const QJsonObject &data)
{
    const auto found = races_.find(data.value(QStringLiteral("matchId")).toString());
    return found == races_.end() ? nullptr : found->second.get();
}

void ScriptedRacePlay::begin(const QJsonObject &data)
{
    const QString matchId = data.value(QStringLiteral("matchId")).toString();
    // The race's choices are seeded from the match the hub holds, so a race unknown to the hub is
    // never started.
    const LiveMatch *match = hub_.match(matchId);
    if (!match)
        return;
    // A repeated race_started for the same match replaces the old Race.
    races_[matchId] = std::make_unique<Race>(match->seed);
    // Stores the first problem from initialProblem; problemArrived schedules nothing for it,
    // because the first answer must also wait out the countdown.
    problemArrived(data);
    if (races_.contains(matchId))
        plan(matchId, countdown_);
}

void ScriptedRacePlay::problemArrived(const QJsonObject &data)
{
    Race *race = raceOf(data);
    if (!race)
        return;
    // race_started carries initialProblem; the other messages carry nextProblem. A message without
    // a problem object changes nothing and schedules nothing.
    const QJsonValue sent = data.contains(QStringLiteral("initialProblem")) ? data.value(QStringLiteral("initialProblem"))
                                                                            : data.value(QStringLiteral("nextProblem"));
    if (!sent.isObject())
        return;
    const QJsonObject problem = sent.toObject();
    race->problemId = problem.value(QStringLiteral("id")).toString();
    race->correct = problem.value(QStringLiteral("correctAnswer")).toString();
    race->options.clear();
    for (const QJsonValue &option : problem.value(QStringLiteral("options")).toArray())
        race->options << option.toString();
    // Later problems are answered after the thinking time alone.
    if (!data.contains(QStringLiteral("initialProblem")))
        plan(data.value(QStringLiteral("matchId")).toString(), std::chrono::milliseconds(0));
}

void ScriptedRacePlay::plan(const QString &matchId, std::chrono::milliseconds extra)
{
    Race &race = *races_.at(matchId);
    // Bumping the generation voids any answer still pending for an earlier problem.
    const int generation = ++race.generation;
    // With the bounds 2500 and 6000, spread is 3500 and nextInt(3501) gives 0 to 3500, so the
    // thinking time lies in 2500–6000 ms inclusive.
    const auto spread = (slowest - fastest).count();
    race.thinking = fastest + std::chrono::milliseconds(race.choices.nextInt(spread + 1));
    // E.g. with a 3000 ms countdown and 4000 ms of thinking, the first answer fires 7000 ms after
    // begin.
    context_.timers.singleShot(extra + race.thinking, race.scope, [this, matchId, generation]() { answer(matchId, generation); });
}

void ScriptedRacePlay::answer(const QString &matchId, int generation)
{
    const auto found = races_.find(matchId);
    if (found == races_.end() || found->second->generation != generation)
        return;
    Race &race = *found->second;
    // Four in five answers are right; a quarter of answers claim one or two hints.
    const bool right = race.choices.nextInt(5) != 0;
    const int hints = race.choices.nextInt(4) == 0 ? 1 + static_cast<int>(race.choices.nextInt(2)) : 0;
    QStringList wrong = race.options;
    wrong.removeAll(race.correct);
    // A wrong answer is picked among the options other than the correct one. If there is none, the
    // correct answer goes out even on a "wrong" draw. The extra draw happens only on that path, so
    // the stream stays the same for the same sequence of outcomes.
    const QString chosen = right || wrong.isEmpty() ? race.correct : wrong.value(static_cast<qsizetype>(race.choices.nextInt(wrong.size())));
    opponent_.sendEvent(QStringLiteral("race:submit_race_answer"),
                        QJsonObject{{QStringLiteral("matchId"), matchId},
                                    {QStringLiteral("problemId"), race.problemId},
                                    {QStringLiteral("chosenAnswer"), chosen},
                                    {QStringLiteral("timeTakenMs"), static_cast<qint64>(race.thinking.count())},
                                    {QStringLiteral("hintsUsed"), hints}});
}

void ScriptedRacePlay::roundEnded(const QJsonObject &data)
{
    // Bumping the generation without planning leaves the opponent idle until the next problem
    // arrives.
    if (Race *race = raceOf(data))
        ++race->generation; // its planned answer is for a round that is over
}

void ScriptedRacePlay::waved(const QJsonObject &data)
{
    Race *race = raceOf(data);
    // Only a "wave" is answered, and only one wave-back is pending at a time; waves that come
    // while one is due are ignored.
    if (!race || race->waveDue || data.value(QStringLiteral("gesture")).toString() != QLatin1String("wave"))
        return;
    race->waveDue = true;
    const QString matchId = data.value(QStringLiteral("matchId")).toString();
    context_.timers.singleShot(waveBack, race->scope, [this, matchId]() {
        // The race may have ended during the delay.
        const auto found = races_.find(matchId);
        if (found == races_.end())
            return;
        found->second->waveDue = false;
        opponent_.sendEvent(QStringLiteral("race:send_gesture"),
                            QJsonObject{{QStringLiteral("matchId"), matchId}, {QStringLiteral("gesture"), QStringLiteral("wave")}});
    });
}

// Erasing the Race schedules deletion of its scope through the Race destructor.
void ScriptedRacePlay::stop(const QString &matchId) { races_.erase(matchId); }
