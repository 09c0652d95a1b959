/*
 * Copies with changes, prints, hashes and serialises the solo run's screen state, using the
 * problem's and the session totals' own functions for the nested parts. An absent optional field
 * is written as "null" in both text and JSON, and is hashed together with its presence flag.
 */
#include "app/features/games/maths_challenge/domain/models/solo_game_data.h"

#include "app/features/games/maths_challenge/domain/models/record_text.h"

#include <QHashFunctions>

SoloGameData SoloGameData::copyWith(const Changes &changes) const
{
    // Every Changes member is an optional, so value_or keeps the current field when the change is
    // absent. For currentProblem and selectedAnswer, a present but empty inner optional clears the
    // field.
    return SoloGameData{changes.state.value_or(state),
                        changes.currentProblem.value_or(currentProblem),
                        changes.timeRemaining.value_or(timeRemaining),
                        changes.countdownTimer.value_or(countdownTimer),
                        changes.currentProblemIndex.value_or(currentProblemIndex),
                        changes.stats.value_or(stats),
                        changes.activeHintLevel.value_or(activeHintLevel),
                        changes.selectedAnswer.value_or(selectedAnswer)};
}

QString SoloGameData::toText() const
{
    using namespace record_text;
    return record(QStringLiteral("SoloGameData"),
                  {QStringLiteral("state: ") + soloGameStateText(state),
                   QStringLiteral("currentProblem: ") +
                       (currentProblem ? currentProblem->toText() : QStringLiteral("null")),
                   QStringLiteral("timeRemaining: ") + QString::number(timeRemaining),
                   QStringLiteral("countdownTimer: ") + QString::number(countdownTimer),
                   QStringLiteral("currentProblemIndex: ") + QString::number(currentProblemIndex),
                   QStringLiteral("stats: ") + stats.toText(),
                   QStringLiteral("activeHintLevel: ") + QString::number(activeHintLevel),
                   QStringLiteral("selectedAnswer: ") + orNull(selectedAnswer)});
}

size_t qHash(const SoloGameData &data, size_t seed)
{
    // The presence flags keep empty and absent apart. No answer hashes false with "", while a
    // time-out answer "" hashes true with "", so the two unequal states feed different inputs to
    // the hash.
    return qHashMulti(seed, static_cast<int>(data.state), data.currentProblem ? qHash(*data.currentProblem) : 0,
                      data.currentProblem.has_value(), data.timeRemaining, data.countdownTimer,
                      data.currentProblemIndex, data.stats, data.activeHintLevel, data.selectedAnswer.has_value(),
                      data.selectedAnswer.value_or(QString()));
}

QJsonObject toJson(const SoloGameData &data)
{
    // The state is written through soloGameStateName here, while toText uses soloGameStateText.
    return QJsonObject{
        {QStringLiteral("state"), soloGameStateName(data.state)},
        {QStringLiteral("currentProblem"), data.currentProblem ? QJsonValue(toJson(*data.currentProblem))
                                                               : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("timeRemaining"), data.timeRemaining},
        {QStringLiteral("countdownTimer"), data.countdownTimer},
        {QStringLiteral("currentProblemIndex"), data.currentProblemIndex},
        {QStringLiteral("stats"), toJson(data.stats)},
        {QStringLiteral("activeHintLevel"), data.activeHintLevel},
        {QStringLiteral("selectedAnswer"),
         data.selectedAnswer ? QJsonValue(*data.selectedAnswer) : QJsonValue(QJsonValue::Null)}};
}
