#pragma once

#include "app/core/session/institution_info.h"
#include "app/platform/secure_key_store.h"

#include <memory>
#include <optional>

// The school remembered on a home computer, under "vtrl_last_school" in the secure key store.
class SchoolAuthLocalDataSource {
public:
    static inline const QString kLastSchoolKey = QStringLiteral("vtrl_last_school");

    explicit SchoolAuthLocalDataSource(std::shared_ptr<SecureKeyStore> keyStore);

    // None when nothing is stored or the read fails (logged); a stored value that is not a school is
    // deleted and reads as none.
    std::optional<InstitutionInfo> read();
    // Throws AppException when the write fails.
    void save(const InstitutionInfo &school);
    // Deletes the entry; a failure is logged.
    void clear();

private:
    std::shared_ptr<SecureKeyStore> keyStore_;
};
