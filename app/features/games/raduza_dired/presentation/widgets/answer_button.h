#pragma once

#include "app/shared/widgets/buttons/app_pressed_container.h"

#include <QPointer>

class AppText;
class NumberNinjaGame;
class QVariantAnimation;
class TimerFactory;

// One answer of the answer row. While the game takes answers, a tap answers the oldest block; a wrong answer
// (or one with nothing to answer) turns the button red and shakes it, and 400 ms after that tap it takes its
// colour again.
class AnswerButton : public AppPressedContainer {
    Q_OBJECT
public:
    static constexpr int kWrongMs = 400;

    AnswerButton(double value, QColor colour, NumberNinjaGame *game, std::shared_ptr<TimerFactory> timers,
                 QWidget *parent = nullptr);

    double value() const { return m_value; }
    bool isWrong() const { return m_wrong; }
    QColor faceColour() const;
    QVariantAnimation *shake() const { return m_shake; }

    // A whole value without decimals, any other with one decimal, exact halves rounded away from zero.
    static QString formatValue(double value);

private:
    void handleTap();
    void setWrong(bool wrong);

    double m_value;
    QColor m_colour;
    QPointer<NumberNinjaGame> m_game;
    std::shared_ptr<TimerFactory> m_timers;
    QVariantAnimation *m_shake;
    bool m_wrong = false;
};
