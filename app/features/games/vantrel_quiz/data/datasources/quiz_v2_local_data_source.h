#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>

class PreferencesStore;
class WallClock;

// What this device keeps of one attempt: when it was first opened here (the base of its deadline) and the
// key every finish request of it carries.
struct QuizV2AttemptRecord {
    QString finishKey;
    QDateTime startedAt; // UTC

    bool operator==(const QuizV2AttemptRecord &) const = default;
};

// One preference per attempt, "quiz_v2_attempt_<id>" = {"startedAt": ISO-8601 UTC, "finishKey": UUID}.
// Reads and writes happen at once, so two callers of one attempt always see one record.
class QuizV2LocalDataSource {
public:
    using UuidSource = std::function<QUuid()>;

    QuizV2LocalDataSource(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<WallClock> clock,
                          UuidSource uuids = &QUuid::createUuid);
    virtual ~QuizV2LocalDataSource() = default;

    // The attempt's record, made now when there is none or the stored one cannot be read. A record the store
    // cannot write is logged and used from memory (the store keeps it for this run).
    virtual QuizV2AttemptRecord recordFor(qint64 attemptId);
    virtual void remove(qint64 attemptId);

    static QString keyFor(qint64 attemptId);

private:
    std::shared_ptr<PreferencesStore> preferences_;
    std::shared_ptr<WallClock> clock_;
    UuidSource uuids_;
};
