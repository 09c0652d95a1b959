#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

#include <functional>

class AppPressedContainer;
class NumberNinjaGame;

// The end of a run that lost its last life: the page dimmed, a card with the final score, replay and home.
class GameOverOverlay : public ScaledWidget {
    Q_OBJECT
public:
    GameOverOverlay(NumberNinjaGame *game, std::function<void()> onReplay, std::function<void()> onLeave,
                    QWidget *parent = nullptr);

    AppPressedContainer *replayButton() const { return m_replay; }
    AppPressedContainer *homeButton() const { return m_home; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;

private:
    QWidget *m_card;
    AppPressedContainer *m_replay;
    AppPressedContainer *m_home;
};
