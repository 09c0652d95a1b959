/*
 * Collects every .h and .cpp file below root/folder, subfolders included, with its path relative
 * to root; a file that fails to open is still listed, with no text.
 */
#include "tests/support/source_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

std::vector<SourceFile> sourceFilesUnder(const QString &root, const QString &folder)
{
    std::vector<SourceFile> files;
    QDirIterator it(root + u'/' + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        SourceFile source{QDir(root).relativeFilePath(path), std::nullopt};
        if (file.open(QIODevice::ReadOnly))
            source.text = QString::fromUtf8(file.readAll());
        files.push_back(std::move(source));
    }
    return files;
}
