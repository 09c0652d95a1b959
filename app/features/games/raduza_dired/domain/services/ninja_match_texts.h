/*
 * Turns duel state into the strings the HUD and results screen show: the time left, accuracy, the
 * combo label, and the emoji and title of the result. Each function reads only its arguments and
 * returns a fresh string or outcome. resultEmoji and resultTitle take a MatchOutcome such as
 * outcome() builds, and both test the forfeit flags before the draw and win flags, so a forfeit
 * always picks the text.
 */
#pragma once

#include "app/core/domain/multiplayer/match_outcome.h"
#include "app/features/games/raduza_dired/domain/multiplayer_models/ninja_multiplayer_data.h"

#include <QString>

#include <cmath>

// The words and figures the duel's HUD and results show.
namespace ninja_match_texts {

// "0:" and the whole seconds left, two digits at least: 0:60, 0:09, 0:00.
inline QString clock(double secondsLeft)
{
    // Zero, negative and NaN times all show 0. Fractions are dropped, so 9.7 gives "0:09". The
    // width of 2 is only a minimum, so 125 gives "0:125".
    const int whole = secondsLeft > 0 ? static_cast<int>(std::floor(secondsLeft)) : 0;
    return QStringLiteral("0:%1").arg(whole, 2, 10, QLatin1Char('0'));
}

// Hits over answers as a whole percentage, halves up; "0%" without answers.
inline QString accuracy(int hits, int misses)
{
    const int answers = hits + misses;
    if (answers <= 0)
        return QStringLiteral("0%");
    // Adding 0.5 before the floor rounds halves up. For example, 1 hit and 7 misses gives 12.5,
    // which becomes 13%, and 2 hits and 1 miss gives 66.67, which becomes 67%.
    return QStringLiteral("%1%").arg(static_cast<int>(std::floor(hits * 100.0 / answers + 0.5)));
}

inline QString combo(int comboMultiplier) { return QStringLiteral("\u00D7%1 Combo").arg(comboMultiplier); }

inline MatchOutcome outcome(const NinjaMultiplayerData &state, const std::optional<QString> &localUserId)
{
    // A missing tally counts as a score of 0 on that side.
    return MatchOutcome::decide(state.matchWinnerId, localUserId, state.opponentForfeited,
                                state.playerState ? state.playerState->score : 0,
                                state.opponentState ? state.opponentState->score : 0);
}

inline QString resultEmoji(const NinjaMultiplayerData &state, const MatchOutcome &o)
{
    if (state.playerForfeited || state.opponentForfeited)
        return QStringLiteral("\U0001F3C3\u200D\u2642\uFE0F\U0001F4A8");
    if (o.draw)
        return QStringLiteral("\U0001F91D");
    return o.won ? QStringLiteral("\U0001F3C6") : QStringLiteral("\U0001F3C1");
}

inline QString resultTitle(const NinjaMultiplayerData &state, const MatchOutcome &o)
{
    // The learner's own forfeit is tested first, so if both forfeit flags are set the title tells
    // of the learner's forfeit.
    if (state.playerForfeited)
        return QStringLiteral("You Forfeited! \U0001F494");
    if (state.opponentForfeited)
        return QStringLiteral("OPPONENT FORFEITED! \U0001F389");
    if (o.draw)
        return QStringLiteral("It's a Draw!");
    return o.won ? QStringLiteral("Match Victory! \U0001F389") : QStringLiteral("Defeat! \U0001F494");
}

} // namespace ninja_match_texts
