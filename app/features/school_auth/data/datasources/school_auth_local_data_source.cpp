/*
 * Keeps the last school as compact JSON text under one key of the secure key store. read tells a
 * failed store read (logged, value kept) apart from an absent value, and deletes a value that does
 * not parse into a school. save throws on a failed write, while clear only logs.
 */
#include "app/features/school_auth/data/datasources/school_auth_local_data_source.h"

#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/app_logger.h"
#include "app/features/school_auth/data/models/school_dto.h"

#include <QJsonDocument>

SchoolAuthLocalDataSource::SchoolAuthLocalDataSource(std::shared_ptr<SecureKeyStore> keyStore)
    : keyStore_(std::move(keyStore))
{
}

std::optional<InstitutionInfo> SchoolAuthLocalDataSource::read()
{
    // The result holds an optional string: the first check catches a failed read, the second an
    // absent value.
    const auto stored = keyStore_->read(kLastSchoolKey);
    if (!stored) {
        AppLogger::w(QStringLiteral("SchoolAuthLocalDataSource: could not read the school: ") + stored.error());
        return std::nullopt;
    }
    if (!stored->has_value())
        return std::nullopt;
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(stored->value().toUtf8(), &parseError);
    // Bad JSON, a non-object and a FormatException from the DTO all fall through to clear. The
    // next read then finds nothing, unless the removal itself failed.
    if (parseError.error == QJsonParseError::NoError && document.isObject()) {
        try {
            return SchoolDto::fromJson(document.object()).toEntity();
        } catch (const FormatException &) {
        }
    }
    clear();
    return std::nullopt;
}

void SchoolAuthLocalDataSource::save(const InstitutionInfo &school)
{
    const QString text = QString::fromUtf8(QJsonDocument(SchoolDto::fromEntity(school).toJson()).toJson(QJsonDocument::Compact));
    const auto written = keyStore_->write(kLastSchoolKey, text);
    if (!written)
        throw AppException(written.error());
}

void SchoolAuthLocalDataSource::clear()
{
    const auto removed = keyStore_->remove(kLastSchoolKey);
    if (!removed)
        AppLogger::w(QStringLiteral("SchoolAuthLocalDataSource: could not forget the school: ") + removed.error());
}
