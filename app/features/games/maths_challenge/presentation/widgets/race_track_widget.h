#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

class AppLinearProgressBar;
class AppText;
class RaceRunnerMarks;

// One lane of the race track: its label at the left, the figure ("55/100m") at the right in the lane's colour,
// and below them a bar filled to the figure with the flag at its end and the runner standing on it.
class RaceLane : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr double kBarHeight = 16;
    static constexpr double kRunnerSize = 28;

    RaceLane(const QString &runner, QColor colour, QWidget *parent = nullptr);

    void setLane(const QString &label, int metres);
    int metres() const { return m_metres; }
    QString runner() const { return m_runner; }
    QColor colour() const { return m_colour; }
    AppText *label() const { return m_label; }
    AppText *figure() const { return m_figure; }
    AppLinearProgressBar *bar() const { return m_bar; }
    // The runner's box and the flag's box in lane coordinates (pixels).
    QRectF runnerRect() const;
    QRectF flagRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void placeChildren() override;

private:
    QString m_runner;
    QColor m_colour;
    int m_metres = 0;
    AppText *m_label;
    AppText *m_figure;
    AppLinearProgressBar *m_bar;
    RaceRunnerMarks *m_marks;
    int rowHeight() const;
    int trackHeight() const;
};

// The race track: a rounded light grey card with the learner's lane ("YOU", blue) above the opponent's (the
// name in capitals, orange), a thin line between them.
class RaceTrackWidget : public ScaledWidget {
    Q_OBJECT
public:
    explicit RaceTrackWidget(QWidget *parent = nullptr);

    void setPositions(int playerPosition, int opponentPosition, const QString &opponentName);
    RaceLane *playerLane() const { return m_player; }
    RaceLane *opponentLane() const { return m_opponent; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;

private:
    RaceLane *m_player;
    RaceLane *m_opponent;
};
