#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes `bytes` to the file at `path`, replacing what it held; false when it cannot. With no bytes it leaves an
// empty file, e.g. where a store expects its folder, so that every write of the store fails.
inline bool writeTestFile(const QString &path, const QByteArray &bytes = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}
