/*
 * Builds the three pupil telemetry events as a name and a parameter map and hands each to the
 * injected LogEvent function. The provider supplies a function that starts the monitoring
 * service's logEvent and spawns it guarded, so callers return without waiting for the send.
 */
#include "app/core/session/student_session_events.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/services/monitoring_service.h"

#include <QRegularExpression>

QString studentRestoreSourceName(StudentRestoreSource source)
{
    switch (source) {
    case StudentRestoreSource::cache: return QStringLiteral("cache");
    case StudentRestoreSource::snapshot: return QStringLiteral("snapshot");
    case StudentRestoreSource::failed: return QStringLiteral("failed");
    }
    // A value outside the three sources yields an empty name.
    return QString();
}

StudentSessionEvents::StudentSessionEvents(LogEvent logEvent) : logEvent_(std::move(logEvent)) {}

void StudentSessionEvents::sessionRestore(StudentRestoreSource source, qint64 milliseconds) const
{
    logEvent_(QStringLiteral("student_session_restore"),
              QVariantMap{{QStringLiteral("source"), studentRestoreSourceName(source)}, {QStringLiteral("ms"), milliseconds}});
}

void StudentSessionEvents::sessionEnd(SessionEndReason reason, int pendingSyncCount) const
{
    logEvent_(QStringLiteral("student_session_end"),
              QVariantMap{{QStringLiteral("reason"), sessionEndReasonName(reason)},
                          {QStringLiteral("pendingSyncCount"), pendingSyncCount}});
}

void StudentSessionEvents::signInResult(const QString &code) const
{
    // Matches one upper-case letter followed by upper-case letters, digits or underscores:
    // "NETWORK_ERROR" is sent as is, while "bad code" or an empty code becomes "UNKNOWN".
    static const QRegularExpression word(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    logEvent_(QStringLiteral("student_sign_in_result"),
              QVariantMap{{QStringLiteral("code"), word.match(code).hasMatch() ? code : QStringLiteral("UNKNOWN")}});
}

const Provider<std::shared_ptr<StudentSessionEvents>> studentSessionEventsProvider(
    QStringLiteral("studentSessionEventsProvider"), [](Ref &) {
        return std::make_shared<StudentSessionEvents>([](const QString &name, const QVariantMap &parameters) {
            QCoro::Task<void> logging = MonitoringService::instance().logEvent(name, parameters);
            spawnGuarded(std::move(logging));
        });
    });
