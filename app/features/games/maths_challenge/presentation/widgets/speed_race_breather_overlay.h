#pragma once

#include "app/shared/widgets/animations/clock_animation.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QStringList>

class AppText;
class RaceBreatherFlag;
class RaceBreatherTimer;

// The pause between rounds over the whole race page (black at 85 %): the chequered flag pulsing between full
// and 120 % size every 800 ms, the last round's verdict and winner, the seconds left in a translucent circle
// (each new number popping in from half size in 400 ms) and "Get ready for the next round!". It takes every
// tap that lands on it.
class SpeedRaceBreatherOverlay : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds flagPulseLeg{800};
    static constexpr std::chrono::milliseconds numberPop{400};

    SpeedRaceBreatherOverlay(MotionClock motion, QWidget *parent = nullptr);

    void setBreather(const QStringList &roundWinners, int breatherTimer);

    AppText *verdict() const { return m_verdict; }
    AppText *winner() const { return m_winner; }
    AppText *caption() const { return m_caption; }
    int seconds() const { return m_seconds; }
    // The flag's scale and the number's scale now.
    double flagScale() const;
    double numberScale() const;
    static double flagScaleAt(qint64 ms);
    static double numberScaleAt(qint64 ms);

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_seconds = -1;
    RaceBreatherFlag *m_flag;
    AppText *m_verdict;
    AppText *m_winner;
    RaceBreatherTimer *m_timer;
    AppText *m_caption;
    ClockAnimation *m_flagPulse;
    ClockAnimation *m_numberPop;
};
