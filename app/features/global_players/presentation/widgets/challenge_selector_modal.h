#pragma once

#include "app/core/domain/question_topic.h"
#include "app/core/domain/questions/player_level.h"
#include "app/features/global_players/domain/models/global_player.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

#include <functional>
#include <optional>

class AppPressedContainer;
class ChallengeNowSection;
class OverlayModal;
class Route;

// Sends a challenge to a player: the players screen's send action, run without waiting for it.
using ChallengeSendAction = std::function<void(const GlobalPlayer &player, const QString &gameType, QuestionTopic topic)>;

// The challenge picker over the players list, as a transparent dialog route holding the application modal: a
// sheet at the bottom on phones, a card at most 500 wide on tablets. Without a game chosen beforehand it
// offers the two games; with one, the "Challenge Now" part for it. A choice closes the picker, then sends.
class ChallengeSelectorModal : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 400;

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
                                        PlayerLevel level, ChallengeSendAction send);

    Route *route() const { return m_route.data(); }
    OverlayModal *modal() const;
    AppPressedContainer *closeButton() const { return m_close; }
    // The two game options (no game chosen beforehand), else empty.
    QList<AppPressedContainer *> gameOptions() const { return m_options; }
    // The "Challenge Now" part (a game chosen beforehand), else null.
    ChallengeNowSection *challengeNow() const { return m_now; }
    bool isSheet() const { return m_sheet; }
    void closeSelector();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    ChallengeSelectorModal(const GlobalPlayer &player, std::optional<QString> gameType, PlayerLevel level,
                           ChallengeSendAction send, bool sheet);
    void choose(const QString &gameType, QuestionTopic topic);

    GlobalPlayer m_player;
    ChallengeSendAction m_send;
    bool m_sheet;
    AppPressedContainer *m_close = nullptr;
    QList<AppPressedContainer *> m_options;
    ChallengeNowSection *m_now = nullptr;
    QPointer<Route> m_route;
    QPointer<QWidget> m_modal;
};
