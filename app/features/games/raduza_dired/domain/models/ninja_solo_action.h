#pragma once

#include <variant>

// A solo run ended with this score and the combo it reported.
struct NinjaSoloGameOverAction {
    int finalScore = 0;
    int maxCombo = 0;

    bool operator==(const NinjaSoloGameOverAction &) const = default;
};

using NinjaSoloAction = std::variant<NinjaSoloGameOverAction>;
