#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/session/session_state.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// Where a pupil session was restored from.
enum class StudentRestoreSource { cache, snapshot, failed };
QString studentRestoreSourceName(StudentRestoreSource source);

// The pupil telemetry events, through the monitoring facade (which only logs on the desktop).
class StudentSessionEvents {
public:
    using LogEvent = std::function<void(const QString &name, const QVariantMap &parameters)>;

    explicit StudentSessionEvents(LogEvent logEvent);

    // "student_session_restore" {source, ms}
    void sessionRestore(StudentRestoreSource source, qint64 milliseconds) const;
    // "student_session_end" {reason, pendingSyncCount}
    void sessionEnd(SessionEndReason reason, int pendingSyncCount) const;
    // "student_sign_in_result" {code}; a code that is not an upper-case word is sent as "UNKNOWN".
    void signInResult(const QString &code) const;

private:
    LogEvent logEvent_;
};

extern const Provider<std::shared_ptr<StudentSessionEvents>> studentSessionEventsProvider;
