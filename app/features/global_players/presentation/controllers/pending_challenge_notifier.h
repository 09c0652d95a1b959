#pragma once

#include "app/core/utils/notifier.h"
#include "app/features/global_players/domain/models/pending_challenge_state.h"

// Holds the learner's outgoing challenge for the whole run (the session's end starts it over).
class PendingChallengeNotifier : public Notifier<PendingChallengeState> {
    Q_OBJECT
public:
    using Notifier::Notifier;
    void setChallenge(GlobalPlayer opponent, QString gameType, QDateTime startTime, QString challengeId)
    {
        setState(PendingChallengeState{std::move(opponent), std::move(gameType), std::move(startTime), std::move(challengeId)});
    }
    void clearChallenge() { setState(PendingChallengeState{}); }
};
