#pragma once

#include "app/core/config/env_parser.h"

// Reads environment files: the configuration asset and the development override named by VANTREL_ENV_FILE.
class EnvFileReader {
public:
    // Reads and parses `path` (a Qt resource or a file). Throws ConfigException "file not found: <path>" or
    // "empty file: <path>".
    static EnvMap read(const QString &path);
    // The file named by VANTREL_ENV_FILE, or empty text when the variable is unset.
    static QString overridePath();
    // The override's keys, or an empty map when no override is named. Throws like read() when the named file
    // cannot be read: a development run must not silently fall back to the shipping addresses.
    static EnvMap readOverride();
};
