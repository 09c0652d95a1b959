/*
 * Prints an AuthUser as one line of text naming every field, with "null" for each absent optional,
 * and sends that same text unquoted to Qt debug streams.
 */
#include "app/core/session/auth_user.h"

namespace {
QString orNull(const std::optional<QString> &value) { return value.value_or(QStringLiteral("null")); }
} // namespace

QString toString(const AuthUser &user)
{
    // The creation time prints in ISO form, or as "null" like the other absent fields.
    const QString created = user.creationTime ? user.creationTime->toString(Qt::ISODate) : QStringLiteral("null");
    return QStringLiteral("AuthUser(uid: %1, email: %2, displayName: %3, photoUrl: %4, ageRange: %5, "
                          "creationTime: %6, institutionId: %7, institutionName: %8, institutionCode: %9, "
                          "institutionRole: %10)")
        .arg(user.uid, orNull(user.email), orNull(user.displayName), orNull(user.photoUrl), orNull(user.ageRange),
             created, orNull(user.institutionId), orNull(user.institutionName), orNull(user.institutionCode),
             orNull(user.institutionRole));
}

QDebug operator<<(QDebug debug, const AuthUser &user)
{
    // The saver restores the stream's quoting and spacing on return, so noquote and nospace touch
    // only this record.
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << toString(user);
    return debug;
}
