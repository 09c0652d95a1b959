#pragma once

#include "app/core/session/institution_info.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>

// A school in JSON: "id" and "name" (strings, required), "code" (string; absent or null reads as empty),
// "logoUrl" and "region" (string or null).
struct SchoolDto {
    QString id;
    QString name;
    QString code;
    std::optional<QString> logoUrl;
    std::optional<QString> region;

    // Throws FormatException when a key has the wrong type or a required one is missing.
    static SchoolDto fromJson(const QJsonObject &json);
    // Reads a JSON array: anything else is an empty list; elements that are not objects with string "id" and
    // "name" are skipped; a kept element with a wrongly typed optional key throws FormatException.
    static QList<SchoolDto> listFromJson(const QJsonValue &json);
    static SchoolDto fromEntity(const InstitutionInfo &info);

    QJsonObject toJson() const;
    InstitutionInfo toEntity() const;

    bool operator==(const SchoolDto &) const = default;
};
