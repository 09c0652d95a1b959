#pragma once

#include "app/core/utils/notifier.h"
#include "app/features/global_players/domain/models/incoming_challenge_state.h"

// Holds the incoming challenge on display; a new one replaces whatever was held.
class IncomingChallengeNotifier : public Notifier<IncomingChallengeState> {
    Q_OBJECT
public:
    using Notifier::Notifier;
    void receiveChallenge(GlobalPlayer challenger, IncomingChallengeDisplayType displayType, QString challengeId,
                          QString gameType, QuestionTopic topic)
    {
        setState(IncomingChallengeState{std::move(challenger), std::move(challengeId), std::move(gameType), topic, displayType});
    }
    void clearChallenge() { setState(IncomingChallengeState{}); }
};
