/*
 * Prefixes a relative path with the source or build folder fixed at compile time.
 */
#include "tests/support/build_paths.h"

QString sourcePath(const QString &relative)
{
    return QStringLiteral(VANTREL_SOURCE_DIR "/") + relative;
}

QString buildPath(const QString &relative)
{
    return QStringLiteral(VANTREL_BINARY_DIR "/") + relative;
}
