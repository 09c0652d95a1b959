#pragma once

#include "app/core/domain/question_topic.h"
#include "app/features/global_players/domain/models/global_player.h"

#include <QString>

#include <optional>

// How an incoming challenge is shown: not at all, as a toast over a game, or as a dialog.
enum class IncomingChallengeDisplayType { none, toast, modal };

// "IncomingChallengeDisplayType." followed by the value's name.
QString toString(IncomingChallengeDisplayType type);

// The challenge another learner sent to this one, while it is shown.
struct IncomingChallengeState {
    std::optional<GlobalPlayer> challenger;
    std::optional<QString> challengeId;
    std::optional<QString> gameType;
    QuestionTopic topic = QuestionTopic::arithmetic;
    IncomingChallengeDisplayType displayType = IncomingChallengeDisplayType::none;

    bool isOnDisplay() const { return challenger.has_value() && displayType != IncomingChallengeDisplayType::none; }
    bool operator==(const IncomingChallengeState &) const = default;
};
