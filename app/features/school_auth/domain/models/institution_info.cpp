/*
 * Gives InstitutionInfo a readable text form, a Qt hash over all six fields and a QDebug output
 * built on that text.
 */
#include "app/features/school_auth/domain/models/institution_info.h"

#include <QHashFunctions>

namespace {
// An absent optional prints as the word null.
QString institutionInfoText(const std::optional<QString> &value) { return value ? *value : QStringLiteral("null"); }
} // namespace

QString InstitutionInfo::toString() const
{
    return QStringLiteral("InstitutionInfo(id: %1, name: %2, code: %3, logoUrl: %4, role: %5, region: %6)")
        .arg(id, name, code, institutionInfoText(logoUrl), institutionInfoText(role), institutionInfoText(region));
}

// Absent optionals are hashed as an empty string, so an absent value and an empty one hash alike.
size_t qHash(const InstitutionInfo &info, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, info.id);
    seed = combine(seed, info.name);
    seed = combine(seed, info.code);
    seed = combine(seed, info.logoUrl.value_or(QString()));
    seed = combine(seed, info.role.value_or(QString()));
    seed = combine(seed, info.region.value_or(QString()));
    return seed;
}

QDebug operator<<(QDebug debug, const InstitutionInfo &info)
{
    // The saver restores the stream's quoting and spacing once this returns.
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << info.toString();
    return debug;
}
