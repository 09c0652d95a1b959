#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <expected>

class SqliteConnection;

// Each learner's uploaded progress, merged the way the program merges it: counters and stars never go down,
// played dates are united, a match is kept once per id.
class ProgressStore {
public:
    explicit ProgressStore(SqliteConnection &db) : db_(db) {}
    static QStringList schema();

    // Merges one upload body; a wrong shape is an error naming the member, and nothing is written then.
    std::expected<void, QString> mergeUpload(const QString &userId, const QJsonObject &body);
    // The snapshot members ("mathsProgress", "ninjaProgress", "zunoProgress", "zunoLevelProgress",
    // "dailyStreak", "matchHistory", "quizAttempts"); a kind the learner never uploaded is left out.
    QJsonObject snapshot(const QString &userId) const;
    void removeUser(const QString &userId);
    // Seeds: the learner's total XP of each game, unless progress of that game is kept already.
    void seedTotals(const QString &userId, qint64 mathsXp, qint64 ninjaXp);

private:
    SqliteConnection &db_;
};
