/*
 * Reads a whole environment file and hands its UTF-8 text to EnvParser, turning a missing,
 * unopenable or blank file into a ConfigException; readOverride does the same for the file named
 * by VANTREL_ENV_FILE, and only when that variable is set.
 */
#include "app/core/config/env_file_reader.h"

#include "app/core/config/app_assets.h"
#include "app/core/config/config_exception.h"

#include <QFile>

EnvMap EnvFileReader::read(const QString &path)
{
    AppAssets::ensureLoaded();
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        throw ConfigException(QStringLiteral("file not found: ") + path);
    const QByteArray bytes = file.readAll();
    // A file holding only whitespace counts as empty.
    if (bytes.trimmed().isEmpty())
        throw ConfigException(QStringLiteral("empty file: ") + path);
    return EnvParser::parse(QString::fromUtf8(bytes));
}

QString EnvFileReader::overridePath() { return qEnvironmentVariable("VANTREL_ENV_FILE"); }

EnvMap EnvFileReader::readOverride()
{
    const QString path = overridePath();
    if (path.isEmpty())
        return {};
    return read(path);
}
