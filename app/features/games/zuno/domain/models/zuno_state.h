#pragma once

#include "app/features/games/zuno/domain/models/avatar_state.h"
#include "app/features/games/zuno/domain/models/block.h"
#include "app/features/games/zuno/domain/models/level.h"

#include <QList>
#include <QString>

#include <optional>

// The state of the puzzle screen: the level, the robot, the program and the outcome of the last run.
struct ZunoState {
    Level level;
    AvatarState avatar;
    QList<Block> program;
    bool isRunning = false;
    std::optional<QString> resultMessage; // "Success!" or a failure text once a run has ended
    std::optional<int> stars;             // 1 to 3, set together with "Success!"
    int elapsedSeconds = 0;

    struct Changes {
        std::optional<AvatarState> avatar{};
        std::optional<int> elapsedSeconds{};
        std::optional<bool> isRunning{};
        std::optional<QList<Block>> program{};
        std::optional<QString> resultMessage{};
        std::optional<int> stars{};
    };
    // The level is always kept; avatar, elapsedSeconds, isRunning, program and stars keep their values
    // when left out. The result message always takes the given value, so any copy made without one
    // clears it: the screen opens its result dialog when the message goes from none to a text.
    ZunoState copyWith(const Changes &changes) const
    {
        return ZunoState{level,
                         changes.avatar.value_or(avatar),
                         changes.program.value_or(program),
                         changes.isRunning.value_or(isRunning),
                         changes.resultMessage,
                         changes.stars.has_value() ? changes.stars : stars,
                         changes.elapsedSeconds.value_or(elapsedSeconds)};
    }

    bool operator==(const ZunoState &) const = default;
};
