/*
 * Parses the command line of the development backend into BackendOptions. Arguments are read as
 * name–value pairs, except --help and -h, which stand alone. Each value is checked by the rule of
 * its option, and the first bad one ends the parse with a message naming it. A repeated option
 * keeps its last value. --env is required unless help was asked for.
 */
#include "dev_backend/backend_options.h"

namespace {
std::optional<int> positiveNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // toInt fails on text such as "1.5" or "", and 0 or a negative value is refused: "30" gives
    // 30, "0" gives none.
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

bool isVersion(const QString &text)
{
    // Each dot-separated part must be a whole number: "1.2.0" passes, while "1..2", "1.2a" and an
    // empty text fail, because an empty part does not convert.
    const QStringList parts = text.split(QLatin1Char('.'));
    for (const QString &part : parts) {
        bool ok = false;
        part.toUInt(&ok);
        if (!ok)
            return false;
    }
    return !parts.isEmpty();
}
} // namespace

QString BackendOptions::usage()
{
    return QStringLiteral(
        "usage: vantrel_dev_backend --env FILE [--data DIR] [--require-version V] [--offer-version V]\n"
        "                           [--opponent-delay SECONDS]\n"
        "                           [--token-seconds N] [--lockout-seconds N] [--competition-opens-in SECONDS]\n"
        "                           [--weekly-opens-in SECONDS]\n");
}

std::expected<BackendOptions, QString> BackendOptions::parse(const QStringList &arguments)
{
    BackendOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &name = arguments.at(i);
        if (name == QStringLiteral("--help") || name == QStringLiteral("-h")) {
            options.help = true;
            continue;
        }
        // A name with nothing after it: a "--" name is reported as lacking its value, and anything
        // else as unknown.
        if (i + 1 >= arguments.size())
            return std::unexpected(name.startsWith(QStringLiteral("--")) ? name + QStringLiteral(" needs a value")
                                                                        : QStringLiteral("unknown argument: ") + name);
        // The value is taken before the name is checked, so every argument other than help is read
        // as a name followed by its value.
        const QString value = arguments.at(++i);
        if (name == QStringLiteral("--env")) {
            options.envFile = value;
        } else if (name == QStringLiteral("--data")) {
            options.dataDir = value;
        } else if (name == QStringLiteral("--require-version") || name == QStringLiteral("--offer-version")) {
            if (!isVersion(value))
                return std::unexpected(name + QStringLiteral(" needs a dotted version such as 1.2.0"));
            (name == QStringLiteral("--require-version") ? options.requireVersion : options.offerVersion) = value;
        } else if (name == QStringLiteral("--token-seconds") || name == QStringLiteral("--lockout-seconds")) {
            const std::optional<int> seconds = positiveNumber(value);
            if (!seconds)
                return std::unexpected(name + QStringLiteral(" needs a whole number of seconds above 0"));
            (name == QStringLiteral("--token-seconds") ? options.tokenSeconds : options.lockoutSeconds) = *seconds;
        } else if (name == QStringLiteral("--opponent-delay")) {
            bool ok = false;
            // The value is stored before it is checked; a bad value still ends the parse, so these
            // options are never returned.
            options.opponentDelaySeconds = value.toInt(&ok);
            if (!ok || options.opponentDelaySeconds < 0)
                return std::unexpected(name + QStringLiteral(" needs a whole number of seconds, 0 or more"));
        } else if (name == QStringLiteral("--competition-opens-in")) {
            bool ok = false;
            const int seconds = value.toInt(&ok);
            if (!ok || seconds < 0)
                return std::unexpected(name + QStringLiteral(" needs a whole number of seconds, 0 or more"));
            options.competitionOpensInSeconds = seconds;
        } else if (name == QStringLiteral("--weekly-opens-in")) {
            // Below 0: the window opened that long before the start, so its later phases can be reached.
            bool ok = false;
            // Unlike the competition delay, a negative number is accepted here.
            const int seconds = value.toInt(&ok);
            if (!ok)
                return std::unexpected(name + QStringLiteral(" needs a whole number of seconds"));
            options.weeklyOpensInSeconds = seconds;
        } else {
            return std::unexpected(QStringLiteral("unknown argument: ") + name);
        }
    }
    // With --help no env file is needed, so a help request succeeds without one.
    if (options.envFile.isEmpty() && !options.help)
        return std::unexpected(QStringLiteral("--env FILE is required"));
    return options;
}
