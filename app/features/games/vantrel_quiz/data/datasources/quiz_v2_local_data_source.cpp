/*
 * Keeps, per competition attempt, a small JSON text in the preferences store holding the finish
 * key and the first-open time. recordFor reads and decodes that text through decodeAttemptRecord,
 * and creates and writes a new record only when decoding yields nothing; remove deletes the entry.
 * Store failures are logged, not thrown.
 */
#include "app/features/games/vantrel_quiz/data/datasources/quiz_v2_local_data_source.h"

#include "app/core/utils/app_logger.h"
#include "app/core/utils/json_fields.h"
#include "app/core/utils/wall_clock.h"
#include "app/platform/preferences_store.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace {

// Anything that is not the two texts we wrote yields nothing, and the caller makes a new record.
std::optional<QuizV2AttemptRecord> decodeAttemptRecord(const std::optional<QString> &stored)
{
    // Each check returns nothing instead of throwing, so a damaged entry is replaced by a fresh
    // record on the next recordFor.
    if (!stored)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const std::optional<QString> started = json_fields::lenientText(object, QStringLiteral("startedAt"));
    const std::optional<QString> key = json_fields::lenientText(object, QStringLiteral("finishKey"));
    if (!started || !key)
        return std::nullopt;
    const std::optional<QDateTime> startedAt = json_fields::parseIsoDateTime(*started);
    if (!startedAt)
        return std::nullopt;
    // The time is moved to UTC, so startedAt is UTC whatever offset the stored text carried.
    return QuizV2AttemptRecord{*key, startedAt->toUTC()};
}

} // namespace

QuizV2LocalDataSource::QuizV2LocalDataSource(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<WallClock> clock,
                                             UuidSource uuids)
    : preferences_(std::move(preferences)), clock_(std::move(clock)), uuids_(std::move(uuids))
{
}

// Attempt 42 gives "quiz_v2_attempt_42".
QString QuizV2LocalDataSource::keyFor(qint64 attemptId) { return QStringLiteral("quiz_v2_attempt_") + QString::number(attemptId); }

QuizV2AttemptRecord QuizV2LocalDataSource::recordFor(qint64 attemptId)
{
    const QString key = keyFor(attemptId);
    if (std::optional<QuizV2AttemptRecord> kept = decodeAttemptRecord(preferences_->getString(key)))
        return *kept;
    // A fresh record takes a new UUID, written without braces, and the clock's current time in
    // UTC.
    const QuizV2AttemptRecord record{uuids_().toString(QUuid::WithoutBraces), clock_->now().toUTC()};
    // Written by hand to keep the member order (QJsonObject sorts its keys); neither text needs escaping.
    const QString text = QStringLiteral("{\"startedAt\":\"%1\",\"finishKey\":\"%2\"}")
                             .arg(record.startedAt.toString(Qt::ISODateWithMs), record.finishKey);
    // On a failed write the record is still returned, so this call proceeds; the failure is logged
    // at error level.
    if (!preferences_->setString(key, text))
        AppLogger::e(QStringLiteral("QuizV2LocalDataSource: the attempt record could not be stored; it is kept for this run"));
    return record;
}

void QuizV2LocalDataSource::remove(qint64 attemptId)
{
    // A failed removal is only logged at warning level; the caller is not told.
    if (!preferences_->remove(keyFor(attemptId)))
        AppLogger::w(QStringLiteral("QuizV2LocalDataSource: the attempt record could not be removed from the file"));
}
