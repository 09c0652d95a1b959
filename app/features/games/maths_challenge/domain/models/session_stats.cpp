/*
 * Copies, prints, hashes and serialises the solo run's totals. Every function reads all six fields
 * and keeps the attempts in their stored order, so the copy, text, hash and JSON agree with the
 * defaulted equality.
 */
#include "app/features/games/maths_challenge/domain/models/session_stats.h"

#include "app/features/games/maths_challenge/domain/models/record_text.h"

#include <QHashFunctions>
#include <QJsonArray>

SessionStats SessionStats::copyWith(const Changes &changes) const
{
    // Each field takes the given change, else this value; a given empty attempts list replaces the
    // list rather than keeping the old one.
    return SessionStats{changes.totalXP.value_or(totalXP),       changes.correctCount.value_or(correctCount),
                        changes.totalProblems.value_or(totalProblems), changes.bestStreak.value_or(bestStreak),
                        changes.currentStreak.value_or(currentStreak), changes.attempts.value_or(attempts)};
}

QString SessionStats::toText() const
{
    using namespace record_text;
    QStringList attemptTexts;
    for (const auto &attempt : attempts)
        attemptTexts.append(attempt.toText());
    // Example: 40 XP, 3 of 4 correct, streaks 2 and 1 and no attempts print as
    // "SessionStats(totalXP: 40, correctCount: 3, totalProblems: 4, bestStreak: 2, currentStreak:
    // 1, attempts: [])".
    return record(QStringLiteral("SessionStats"),
                  {QStringLiteral("totalXP: ") + QString::number(totalXP),
                   QStringLiteral("correctCount: ") + QString::number(correctCount),
                   QStringLiteral("totalProblems: ") + QString::number(totalProblems),
                   QStringLiteral("bestStreak: ") + QString::number(bestStreak),
                   QStringLiteral("currentStreak: ") + QString::number(currentStreak),
                   QStringLiteral("attempts: ") + list(attemptTexts)});
}

size_t qHash(const SessionStats &stats, size_t seed)
{
    size_t h = qHashMulti(seed, stats.totalXP, stats.correctCount, stats.totalProblems, stats.bestStreak,
                          stats.currentStreak);
    // Each attempt is folded into the running hash in turn, so equal stats, which hold the same
    // attempts in the same order, always hash alike.
    for (const auto &attempt : stats.attempts)
        h = qHashMulti(h, attempt);
    return h;
}

QJsonObject toJson(const SessionStats &stats)
{
    QJsonArray attempts;
    for (const auto &attempt : stats.attempts)
        attempts.append(toJson(attempt));
    return QJsonObject{{QStringLiteral("totalXP"), stats.totalXP},
                       {QStringLiteral("correctCount"), stats.correctCount},
                       {QStringLiteral("totalProblems"), stats.totalProblems},
                       {QStringLiteral("bestStreak"), stats.bestStreak},
                       {QStringLiteral("currentStreak"), stats.currentStreak},
                       {QStringLiteral("attempts"), attempts}};
}
