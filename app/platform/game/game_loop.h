#pragma once

#include "app/platform/app_lifecycle.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class AppClock;
class AppTimer;
class TimerFactory;

// Runs a game's update in fixed 1/60 s steps, driven by a frame timer and a monotonic clock. After a stall
// it runs a few steps at most and drops the rest; time spent paused is not caught up unless a catch-up is
// set for hidden time. Callbacks registered during a frame run once at its end, before frameEnded. Unless
// told otherwise it pauses while the window is hidden and resumes only a pause it made itself.
class GameLoop final : public QObject, public AppLifecycleObserver {
    Q_OBJECT
public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr int kMaxStepsPerFrame = 4;

    struct Dependencies {
        std::shared_ptr<TimerFactory> timers;
        std::shared_ptr<AppClock> clock;
        // None: never paused by the window.
        std::shared_ptr<AppLifecycle> lifecycle;
    };

    explicit GameLoop(Dependencies dependencies, QObject *parent = nullptr);
    ~GameLoop() override;

    void setUpdate(std::function<void(double)> update) { m_update = std::move(update); }

    // Starts the frame timer (idempotent). Stepping by hand needs no start.
    void start();
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    bool isInFrame() const { return m_inFrame; }

    // Whether a hidden window pauses the loop (on by default).
    void setPauseWhenHidden(bool on);
    // Plays a hidden window's time through when it is shown again, for a game whose clock runs on while
    // hidden: `catchUp` gets the hidden seconds and says whether play goes on (false leaves the loop paused).
    // Without it the hidden time is dropped.
    void setCatchUpWhenShown(std::function<bool(double hiddenSeconds)> catchUp) { m_catchUp = std::move(catchUp); }

    // Runs `callback` at the end of the frame under way; outside a frame, at the end of the next one.
    void addPostFrameCallback(std::function<void()> callback);

    // One frame of `dt` seconds: update, then the end-of-frame callbacks. For tests and catch-up; runs
    // also while paused (the caller decides).
    void step(double dt);

    void didChangeAppLifecycleState(AppLifecycleState state) override;

signals:
    void frameEnded();

private:
    void onTick();
    double nowSeconds() const;
    void runFrame(int steps, double dt);

    Dependencies m_deps;
    std::unique_ptr<AppTimer> m_timer;
    std::function<void(double)> m_update;
    std::function<bool(double)> m_catchUp;
    // On the clock, when the window hid the running loop.
    double m_hiddenAtSeconds = 0;
    std::vector<std::function<void()>> m_postFrame;
    double m_lastSeconds = 0;
    double m_accumulator = 0;
    bool m_started = false;
    bool m_paused = false;
    bool m_pausedByWindow = false;
    bool m_pauseWhenHidden = true;
    bool m_inFrame = false;
};
