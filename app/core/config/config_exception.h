#pragma once

#include "app/core/exceptions/app_exception.h"

// The configuration could not be read or built ("file not found", "empty file", a bad value).
class ConfigException : public AppException {
public:
    using AppException::AppException;
    QString toString() const override { return QStringLiteral("ConfigException: ") + message(); }
};
