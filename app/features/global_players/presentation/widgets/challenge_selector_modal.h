#pragma once

#include "app/core/domain/question_topic.h"
#include "app/core/domain/questions/player_level.h"
#include "app/core/utils/subscription.h"
#include "app/features/global_players/domain/models/global_player.h"
#include "app/shared/widgets/modals/selector_modal.h"

#include <functional>
#include <optional>

class AppPressedContainer;
class ChallengeNowSection;

// Sends a challenge to a player: the players screen's send action, run without waiting for it.
using ChallengeSendAction = std::function<void(const GlobalPlayer &player, const QString &gameType, QuestionTopic topic)>;

// The learner's level for the picker: the level now, and a way to hear each new one while the picker is open
// (it may still be loading when the picker opens).
struct ChallengeLevelFeed {
    std::function<PlayerLevel()> current;
    std::function<Subscription(std::function<void(PlayerLevel)>)> watch;
};

// The challenge picker over the players list. Without a game chosen beforehand it offers the two games; with
// one, the "Challenge Now" part for it. A choice closes the picker, then sends.
class ChallengeSelectorModal : public SelectorModal {
    Q_OBJECT
public:
    struct Game {
        const char *gameType;
        const char *title;
        const char *description;
        const char *picture;
    };
    static const Game games[2];

    // Opens the picker over `context`'s navigator; null when there is no navigator. Its route's `closed`
    // tells when it has gone.
    static ChallengeSelectorModal *show(QWidget *context, const GlobalPlayer &player, std::optional<QString> gameType,
                                        const ChallengeLevelFeed &level, ChallengeSendAction send);

    // The two game options (no game chosen beforehand), else empty.
    QList<AppPressedContainer *> gameOptions() const { return m_options; }
    // The "Challenge Now" part (a game chosen beforehand), else null.
    ChallengeNowSection *challengeNow() const { return m_now; }

private:
    ChallengeSelectorModal(const GlobalPlayer &player, std::optional<QString> gameType, PlayerLevel level,
                           ChallengeSendAction send, bool sheet);
    void choose(const QString &gameType, QuestionTopic topic);

    GlobalPlayer m_player;
    ChallengeSendAction m_send;
    QList<AppPressedContainer *> m_options;
    ChallengeNowSection *m_now = nullptr;
    // Last: cancelled before the section it updates goes.
    Subscription m_levelWatch;
};
