/*
 * Turns the duel phases into text, either bare or prefixed with the enum's name.
 */
#pragma once

#include <QString>

// The phase of a duel, in this order.
enum class NinjaMatchStatus { searching, countdown, playing, ended };

inline QString ninjaMatchStatusName(NinjaMatchStatus status)
{
    switch (status) {
    case NinjaMatchStatus::searching: return QStringLiteral("searching");
    case NinjaMatchStatus::countdown: return QStringLiteral("countdown");
    case NinjaMatchStatus::playing: return QStringLiteral("playing");
    case NinjaMatchStatus::ended: return QStringLiteral("ended");
    }
    // Reached only with a value outside the four enumerators, which then reads as searching.
    return QStringLiteral("searching");
}

// "NinjaMatchStatus." followed by the name.
inline QString ninjaMatchStatusText(NinjaMatchStatus status)
{
    return QStringLiteral("NinjaMatchStatus.") + ninjaMatchStatusName(status);
}
