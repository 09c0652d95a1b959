#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The demo competitions of the development backend. Their windows are set against the time the backend
// started, so every start offers the same situations: open ones, one opening soon, one in its grace period and
// a closed tournament.
struct CompetitionQuestion {
    QString id;
    QString text;
    QStringList options;
    int correctIndex = 0;
    QString explanation;
    // "served": a picture this backend serves; "broken": an address on it that fails; empty: no picture.
    QString picture;
};

struct CompetitionDefinition {
    QString id;
    QString title;
    QString description;
    QString type; // "GLOBAL", "INSTITUTION_ONLY", "MULTI_INSTITUTION", "ACCESS_CODE"
    std::optional<QString> institutionId; // for INSTITUTION_ONLY and MULTI_INSTITUTION: the seeded school takes part
    QDateTime startAt;
    QDateTime closeAt;
    QDateTime graceEndAt;
    int durationMinutes = 10;
    QList<CompetitionQuestion> questions;

    // "scheduled", "active", "grace_period" or "closed" at `now`.
    QString statusAt(const QDateTime &now) const;
};

namespace CompetitionDefinitions {

inline const QString kSchoolCup = QStringLiteral("brightwater-maths-cup");
inline const QString kSprint = QStringLiteral("quick-sums-sprint");
inline const QString kGlobal = QStringLiteral("global-number-challenge");
inline const QString kTournament = QStringLiteral("winter-tournament");
inline const QString kGrace = QStringLiteral("autumn-relay");
inline const QString kAccessCode = QStringLiteral("secret-puzzle-club");
inline const QString kSchoolsTournament = QStringLiteral("schools-tournament");
inline const QString kClosedClub = QStringLiteral("spring-puzzle-club");

// The competitions as seen from a backend started at `startedAt`, the global one opening `opensInSeconds` later.
QList<CompetitionDefinition> all(const QDateTime &startedAt, int opensInSeconds, const QString &schoolId);

// A small PNG of our own for the question with a picture.
QByteArray picturePng();

} // namespace CompetitionDefinitions
