#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>
#include <QPointer>

#include <memory>

class AnswerButton;
class NumberNinjaGame;
class TimerFactory;

// The answer row over the game view: one button per choice of the oldest falling block, shown only while
// a run is played and a block falls. Follows every session the game publishes.
class AnswersOverlay : public ScaledWidget {
    Q_OBJECT
public:
    AnswersOverlay(NumberNinjaGame *game, std::shared_ptr<TimerFactory> timers, QWidget *parent = nullptr);

    QList<AnswerButton *> buttons() const { return m_buttons; }

protected:
    void placeChildren() override;

private:
    void rebuild();

    QPointer<NumberNinjaGame> m_game;
    std::shared_ptr<TimerFactory> m_timers;
    QList<AnswerButton *> m_buttons;
    QList<double> m_shownChoices;
    bool m_shown = false;
};
