#pragma once

#include <optional>

// The solo mode as its controller sees it: the last finished run.
struct NinjaSoloData {
    int finalScore = 0;
    int maxCombo = 0;
    // True once a run has been recorded.
    bool isGameOver = false;

    struct Changes {
        std::optional<int> finalScore;
        std::optional<int> maxCombo;
        std::optional<bool> isGameOver;
    };
    NinjaSoloData copyWith(const Changes &changes) const
    {
        NinjaSoloData copy = *this;
        if (changes.finalScore)
            copy.finalScore = *changes.finalScore;
        if (changes.maxCombo)
            copy.maxCombo = *changes.maxCombo;
        if (changes.isGameOver)
            copy.isGameOver = *changes.isGameOver;
        return copy;
    }

    bool operator==(const NinjaSoloData &) const = default;
};

inline constexpr NinjaSoloData kInitialNinjaSoloData{};
