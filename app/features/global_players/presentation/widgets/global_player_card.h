#pragma once

#include "app/features/global_players/presentation/widgets/challenge_selector_modal.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"

// One online player in the list: avatar with a green online dot, name, XP and a chevron. A tap opens the
// challenge picker for the player; a second tap while it is open does nothing.
class GlobalPlayerCard : public AppPressedContainer {
    Q_OBJECT
public:
    GlobalPlayerCard(GlobalPlayer player, std::optional<QString> gameType, ChallengeLevelFeed level,
                     ChallengeSendAction send, QWidget *parent = nullptr);

    const GlobalPlayer &player() const { return m_player; }
    bool isBusy() const { return m_busy; }

private:
    void openSelector();

    GlobalPlayer m_player;
    std::optional<QString> m_gameType;
    ChallengeLevelFeed m_level;
    ChallengeSendAction m_send;
    bool m_busy = false;
};
