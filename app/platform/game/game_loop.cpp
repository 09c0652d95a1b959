/*
 * Drives a fixed-step game update from a repeating timer, measuring real time with the injected
 * clock. Each tick adds elapsed time to an accumulator, runs whole steps (at most
 * kMaxStepsPerFrame) and drops any backlog beyond that. When the lifecycle reports the window
 * hidden, the loop pauses. It resumes on return, optionally after a catch-up callback. After each
 * frame it runs queued post-frame callbacks and emits frameEnded.
 */
#include "app/platform/game/game_loop.h"

#include "app/core/services/app_clock.h"
#include "app/platform/timer_factory.h"

#include <chrono>

namespace {
using namespace std::chrono_literals;
// The tick is only a wake-up, so the number of steps comes from the clock, not from counting
// ticks.
constexpr auto frameInterval = 16ms;

// Only hidden and paused count as hidden. An inactive window, one that has merely lost focus,
// keeps running.
bool isHiddenState(AppLifecycleState state)
{
    return state == AppLifecycleState::hidden || state == AppLifecycleState::paused;
}
} // namespace

GameLoop::GameLoop(Dependencies dependencies, QObject *parent) : QObject(parent), m_deps(std::move(dependencies))
{
    if (m_deps.lifecycle)
        m_deps.lifecycle->addObserver(this);
}

GameLoop::~GameLoop()
{
    if (m_deps.lifecycle)
        m_deps.lifecycle->removeObserver(this);
}

void GameLoop::start()
{
    if (m_started)
        return;
    m_started = true;
    // The timer exists only from the first start. A pause before start just sets the flag, and
    // start then leaves the timer stopped.
    m_timer = m_deps.timers->createTimer();
    connect(m_timer.get(), &AppTimer::timeout, this, &GameLoop::onTick);
    m_lastSeconds = nowSeconds();
    m_accumulator = 0;
    if (!m_paused)
        m_timer->start(frameInterval);
}

void GameLoop::pause()
{
    m_paused = true;
    m_pausedByWindow = false;
    if (m_timer)
        m_timer->stop();
}

void GameLoop::resume()
{
    m_paused = false;
    m_pausedByWindow = false;
    // Before start there is no timer, so only the flags change.
    if (!m_started)
        return;
    // The paused time is not caught up.
    m_lastSeconds = nowSeconds();
    m_accumulator = 0;
    m_timer->start(frameInterval);
}

void GameLoop::setPauseWhenHidden(bool on)
{
    m_pauseWhenHidden = on;
    // Turning the option off releases a pause the window made, but never a manual one.
    if (!on && m_pausedByWindow)
        resume();
}

void GameLoop::didChangeAppLifecycleState(AppLifecycleState state)
{
    if (!m_pauseWhenHidden)
        return;
    if (isHiddenState(state)) {
        // Only a running loop is marked as paused by the window, so a manual pause is never
        // resumed by showing the window.
        if (!m_paused) {
            pause();
            m_pausedByWindow = true;
            m_hiddenAtSeconds = nowSeconds();
        }
    } else if (state == AppLifecycleState::resumed && m_pausedByWindow) {
        // The catch-up gets the seconds between hiding and showing. Returning false keeps the loop
        // paused.
        if (m_catchUp && !m_catchUp(nowSeconds() - m_hiddenAtSeconds)) {
            // Play has ended meanwhile: the loop stays paused, as if paused by hand.
            m_pausedByWindow = false;
            return;
        }
        resume();
    }
}

double GameLoop::nowSeconds() const { return m_deps.clock->elapsed().count() / 1000.0; }

void GameLoop::addPostFrameCallback(std::function<void()> callback) { m_postFrame.push_back(std::move(callback)); }

void GameLoop::step(double dt) { runFrame(1, dt); }

void GameLoop::onTick()
{
    if (m_paused)
        return;
    const double now = nowSeconds();
    // For example, ticks of 16 ms add 0.016 s, below kStep (about 0.0167 s), so the first tick
    // runs no step. The second tick brings 0.032 s, which runs one step and leaves about 0.0153 s.
    m_accumulator += now - m_lastSeconds;
    m_lastSeconds = now;
    int steps = 0;
    while (m_accumulator >= kStep && steps < kMaxStepsPerFrame) {
        m_accumulator -= kStep;
        ++steps;
    }
    // After a stall the rest is dropped, so the game never races to catch up.
    if (m_accumulator >= kStep)
        m_accumulator = 0;
    if (steps > 0)
        runFrame(steps, kStep);
}

void GameLoop::runFrame(int steps, double dt)
{
    m_inFrame = true;
    for (int i = 0; i < steps; ++i) {
        // A pause made by an update during this frame stops the remaining steps, but the first
        // step always runs.
        if (i > 0 && m_paused)
            break; // paused by the update itself (the run ended)
        if (m_update)
            m_update(dt);
    }
    m_inFrame = false;
    // Callbacks may register more; those run at the end of the next frame.
    auto callbacks = std::move(m_postFrame);
    m_postFrame.clear();
    for (auto &callback : callbacks)
        callback();
    emit frameEnded();
}
