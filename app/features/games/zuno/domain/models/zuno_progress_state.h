#pragma once

#include <QMap>

#include <optional>

// Stored puzzle progress as the screens see it.
struct ZunoProgressState {
    int highestUnlockedSection = 1;
    QMap<int, int> levelStars; // level id -> best stars earned (1 to 3); absent: not won yet
    int totalStars = 0;

    struct Changes {
        std::optional<int> highestUnlockedSection{};
        std::optional<QMap<int, int>> levelStars{};
        std::optional<int> totalStars{};
    };
    // Each field left out keeps its current value.
    ZunoProgressState copyWith(const Changes &changes) const
    {
        return ZunoProgressState{changes.highestUnlockedSection.value_or(highestUnlockedSection),
                                 changes.levelStars.value_or(levelStars), changes.totalStars.value_or(totalStars)};
    }

    bool operator==(const ZunoProgressState &) const = default;
};
