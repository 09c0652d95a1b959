#pragma once

#include <QString>

#include <optional>
#include <vector>

// One committed source file, for the checks that read the code: its path from the checkout's root and its text
// (none when it could not be read, which a check reports rather than passes over).
struct SourceFile {
    QString relative;
    std::optional<QString> text;
};

// The .h and .cpp files under `folder` of the checkout at `root`, subfolders included.
std::vector<SourceFile> sourceFilesUnder(const QString &root, const QString &folder);
