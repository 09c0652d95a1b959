#pragma once

#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

// What the command line of the development backend asks for.
struct BackendOptions {
    QString envFile{};
    QString dataDir{}; // empty: a fresh temporary folder
    std::optional<QString> requireVersion{};
    std::optional<QString> offerVersion{};
    int tokenSeconds = 3600;
    int lockoutSeconds = 300;
    int opponentDelaySeconds = 2; // the scripted opponent accepts a challenge this long after it arrives
    // The demo global competition opens this long after the backend started.
    int competitionOpensInSeconds = 120;
    // The weekly quiz window opens this long after the start; below 0 it opened that long before it.
    int weeklyOpensInSeconds = 0;
    bool help = false;

    // `arguments` without the program name. Yields a message naming the bad argument.
    static std::expected<BackendOptions, QString> parse(const QStringList &arguments);
    static QString usage();
};
