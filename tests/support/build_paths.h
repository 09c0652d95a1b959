#pragma once

#include <QString>

// The checkout and its build folder, for tests that read committed files or write pictures. Only
// build_paths.cpp knows the two folders, so a clone elsewhere compiles every other file to the same text.
QString sourcePath(const QString &relative);
QString buildPath(const QString &relative);
