#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>

class AppPressedContainer;

// "Choose Your Mode": solo training (opens the difficulty picker) and the duel (the players to challenge).
class GameModesGrid : public ScaledWidget {
    Q_OBJECT
public:
    GameModesGrid(bool tablet, std::function<void()> onSolo, std::function<void()> onDuel, QWidget *parent = nullptr);

    AppPressedContainer *soloTile() const { return m_solo; }
    AppPressedContainer *duelTile() const { return m_duel; }

private:
    AppPressedContainer *m_solo;
    AppPressedContainer *m_duel;
};
