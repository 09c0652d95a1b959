/*
 * Times an animation on an injected clock instead of wall time. start records the clock's time,
 * and elapsedMs and progress derive from that time. A frame timer from the injected factory
 * repaints the owner and emits frameTicked until a one-shot reaches its duration.
 */
#include "app/shared/widgets/animations/clock_animation.h"

#include "app/core/services/app_clock.h"
#include "app/core/theme/app_motion.h"
#include "app/platform/timer_factory.h"

#include <QWidget>

#include <algorithm>

// The duration is at least 1 ms, so the modulo in elapsedMs and the division in progress never
// divide by zero.
ClockAnimation::ClockAnimation(MotionClock motion, std::chrono::milliseconds duration, QWidget *owner)
    : QObject(owner), m_motion(std::move(motion)), m_duration(std::max(duration, std::chrono::milliseconds(1))),
      m_owner(owner)
{
}

ClockAnimation::~ClockAnimation() = default;

qint64 ClockAnimation::nowMs() const { return m_motion.clock ? m_motion.clock->elapsed().count() : 0; }

void ClockAnimation::start()
{
    m_started = true;
    m_startMs = nowMs();
    // With the kit's animations switched to instant (screen pictures), a one-shot stands at its end at once
    // and nothing ticks; a repeating one keeps following the clock when it is drawn.
    if (AppMotion::animationsInstant() && !m_repeating)
        m_startMs -= m_duration.count();
    // Without a clock or timer factory, or with instant animations, no timer runs. A single
    // frameTicked still lets owners place their children once.
    if (!m_motion.clock || !m_motion.timers || AppMotion::animationsInstant()) {
        m_running = false;
        emit frameTicked();
        return;
    }
    m_running = true;
    if (!m_frames) {
        m_frames = m_motion.timers->createTimer();
        connect(m_frames.get(), &AppTimer::timeout, this, &ClockAnimation::onFrame);
    }
    m_frames->start(frame);
    if (m_owner)
        m_owner->update();
    emit frameTicked();
}

void ClockAnimation::stop()
{
    // Only a repeating animation that was running forgets its start, so its elapsedMs returns to
    // 0.
    if (m_running && m_repeating)
        m_started = false;
    m_running = false;
    if (m_frames)
        m_frames->stop();
    if (m_owner)
        m_owner->update();
    emit frameTicked();
}

qint64 ClockAnimation::elapsedMs() const
{
    const qint64 total = m_duration.count();
    if (!m_started || !m_motion.clock)
        return m_repeating ? 0 : total;
    const qint64 since = std::max<qint64>(0, nowMs() - m_startMs);
    // For example, with a duration of 1000 and 2500 ms since start, a repeating animation reads
    // 500 and a one-shot reads 1000.
    return m_repeating ? since % total : std::min(since, total);
}

double ClockAnimation::progress() const { return double(elapsedMs()) / double(m_duration.count()); }

void ClockAnimation::onFrame()
{
    if (m_owner)
        m_owner->update();
    if (!m_repeating && nowMs() - m_startMs >= m_duration.count()) {
        m_running = false;
        m_frames->stop();
    }
    emit frameTicked();
}
