#pragma once

#include "app/core/utils/subscription.h"
#include "app/shared/widgets/layout/scaled_widget.h"

class GameModesGrid;
class GameSliverHeaderDelegate;
class NinjaRulesScroll;
class ProviderContainer;
class QScrollArea;

// The lobby of Raduza Dired: the game's header with the learner's best combo streak, the rules, and the two
// modes (solo training through the difficulty picker, the duel through the players list).
class NumberNinjaHomeScreen : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr double kMaxBodyWidth = 700;

    explicit NumberNinjaHomeScreen(ProviderContainer &container, QWidget *parent = nullptr);

    GameSliverHeaderDelegate *header() const { return m_header; }
    GameModesGrid *modes() const { return m_modes; }
    NinjaRulesScroll *rules() const { return m_rules; }
    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void placeChildren() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void openSolo();
    void openDuel();
    void placeHeader();

    ProviderContainer &m_container;
    GameSliverHeaderDelegate *m_header;
    QScrollArea *m_scroll;
    QWidget *m_topGap;
    NinjaRulesScroll *m_rules;
    GameModesGrid *m_modes;

    Subscription m_progressSubscription;
};
