/*
 * Gives StudentAccount a text form, a hash and a QDebug output, all delegating to the shared
 * school_model_text helpers.
 */
#include "app/features/school_auth/domain/models/student_account.h"

#include "app/core/session/school_model_text.h"

using school_model_text::shown;

QString StudentAccount::toString() const
{
    return QStringLiteral("StudentAccount(id: %1, displayName: %2, username: %3, registrationStatus: %4, institutionId: %5)")
        .arg(id, displayName, shown(username), shown(registrationStatus), shown(institutionId));
}

size_t qHash(const StudentAccount &account, size_t seed)
{
    // All five fields feed the hash; absent optionals count as empty strings, matching how the
    // other school models hash.
    return school_model_text::hashed(seed, {account.id, account.displayName, account.username.value_or(QString()),
                                            account.registrationStatus.value_or(QString()),
                                            account.institutionId.value_or(QString())});
}

QDebug operator<<(QDebug debug, const StudentAccount &account)
{
    return school_model_text::streamed(debug, account.toString());
}
