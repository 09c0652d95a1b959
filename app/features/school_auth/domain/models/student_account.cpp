#include "app/features/school_auth/domain/models/student_account.h"

#include <QHashFunctions>

namespace {
QString studentAccountOptionalText(const std::optional<QString> &value) { return value ? *value : QStringLiteral("null"); }
} // namespace

QString StudentAccount::toString() const
{
    return QStringLiteral("StudentAccount(id: %1, displayName: %2, username: %3, registrationStatus: %4, institutionId: %5)")
        .arg(id, displayName, studentAccountOptionalText(username), studentAccountOptionalText(registrationStatus), studentAccountOptionalText(institutionId));
}

size_t qHash(const StudentAccount &account, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, account.id);
    seed = combine(seed, account.displayName);
    seed = combine(seed, account.username.value_or(QString()));
    seed = combine(seed, account.registrationStatus.value_or(QString()));
    seed = combine(seed, account.institutionId.value_or(QString()));
    return seed;
}

QDebug operator<<(QDebug debug, const StudentAccount &account)
{
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << account.toString();
    return debug;
}
