#pragma once

#include "app/shared/widgets/animations/clock_animation.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>

class AppText;
class MathsBackTile;
class RaceClockText;

// The race's top bar: the back tile, "Round N of 3" and the round clock (0:60 … 0:00), which turns red from 9
// seconds down and then pulses once (15 % larger over half a second and back).
class SpeedRaceAppBar : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds pulseTime{1000};

    SpeedRaceAppBar(MotionClock motion, std::function<void()> onBack, QWidget *parent = nullptr);

    void setRound(int round);
    void setMatchTimer(int seconds);

    MathsBackTile *backButton() const { return m_back; }
    AppText *roundText() const { return m_round; }
    QString clockText() const;
    QColor clockColour() const;
    // The clock's scale now.
    double clockScale() const;
    ClockAnimation *pulse() const { return m_pulse; }
    static double pulseScale(qint64 ms);

    QSize sizeHint() const override;

protected:
    void placeChildren() override;

private:
    int m_seconds = 60;
    bool m_low = false;
    MathsBackTile *m_back;
    AppText *m_round;
    RaceClockText *m_clock;
    ClockAnimation *m_pulse;
};
