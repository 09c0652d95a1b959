#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>

class AppClock;
class AppTimer;
class QWidget;
class TimerFactory;

// Where a view that must move with the fake time takes its animation time from: the container's clock and timer
// factory, so tests move every such animation with the fake time.
struct MotionClock {
    std::shared_ptr<AppClock> clock;
    std::shared_ptr<TimerFactory> timers;
};

// One animation on the injected clock: its time is the clock's time since start(), capped at the duration
// unless it repeats. While it runs a frame timer of the injected factory repaints the owner; the timer stops
// when a one-shot run ends. Without a clock, or while the kit's animations are instant, every one-shot stands at
// its end.
class ClockAnimation : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds frame{16};

    ClockAnimation(MotionClock motion, std::chrono::milliseconds duration, QWidget *owner);
    ~ClockAnimation() override;

    void setRepeating(bool repeating) { m_repeating = repeating; }
    void start();
    // Stands still at the end (a one-shot) or at the start (a repeating one).
    void stop();
    bool isRunning() const { return m_running; }
    bool hasStarted() const { return m_started; }
    // Milliseconds since start: capped at the duration for a one-shot, wrapped for a repeating one; the full
    // duration when it never started or has no clock.
    qint64 elapsedMs() const;
    // elapsedMs over the duration, 0..1.
    double progress() const;
    std::chrono::milliseconds duration() const { return m_duration; }

signals:
    // Each frame while running, and at start and stop: for owners that move children rather than repaint.
    void frameTicked();

private:
    MotionClock m_motion;
    std::chrono::milliseconds m_duration;
    QPointer<QWidget> m_owner;
    std::unique_ptr<AppTimer> m_frames;
    qint64 m_startMs = 0;
    bool m_started = false;
    bool m_running = false;
    bool m_repeating = false;
    qint64 nowMs() const;
    void onFrame();
};
