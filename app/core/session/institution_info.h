#pragma once

#include <QDebug>
#include <QJsonObject>
#include <QString>

#include <optional>

// A school as the application sees it. Only the classroom-workstation setting's school carries a role.
struct InstitutionInfo {
    QString id{};
    QString name{};
    QString code{}; // empty when the back end gives none
    std::optional<QString> logoUrl{};
    std::optional<QString> role{};
    std::optional<QString> region{};

    bool operator==(const InstitutionInfo &) const = default;
    // "InstitutionInfo(id: ..., name: ..., code: ..., logoUrl: ..., role: ..., region: ...)"
    QString toString() const;
};

// A school as the back end and the installation setting write it: "id" and "name" required, "code" (empty when
// missing), "logoUrl" and "region" optional; no role. Bad input throws the JSON readers' FormatException.
InstitutionInfo institutionFromJson(const QJsonObject &json);

size_t qHash(const InstitutionInfo &info, size_t seed = 0);
QDebug operator<<(QDebug debug, const InstitutionInfo &info);
