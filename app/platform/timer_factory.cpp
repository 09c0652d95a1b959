/*
 * Supplies the production AppTimer, backed by a QTimer. It also holds sleep and singleShot, which
 * use only createTimer and so behave the same over any factory, test ones included.
 */
#include "app/platform/timer_factory.h"

#include <QTimer>

#include <qcoro/qcorosignal.h>

namespace {

class QtAppTimer final : public AppTimer {
public:
    QtAppTimer()
    {
        // Asks for millisecond accuracy instead of Qt's coarse default tolerance.
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, this, &AppTimer::timeout);
    }
    void start(std::chrono::milliseconds interval) override { timer_.start(interval); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }
    void setSingleShot(bool singleShot) override { timer_.setSingleShot(singleShot); }

private:
    QTimer timer_;
};

} // namespace

void dropTimerLater(std::unique_ptr<AppTimer> &timer)
{
    if (!timer)
        return;
    timer->stop();
    // The object lives until the event loop deletes it, so a clean-up running inside the timer's
    // own timeout does not destroy it mid-signal.
    timer.release()->deleteLater();
}

QCoro::Task<void> TimerFactory::sleep(std::chrono::milliseconds duration)
{
    std::unique_ptr<AppTimer> timer = createTimer();
    timer->setSingleShot(true);
    timer->start(duration);
    // The timer belongs to the coroutine frame and is destroyed when the coroutine resumes or its
    // frame is destroyed.
    co_await qCoro(timer.get(), &AppTimer::timeout);
}

void TimerFactory::singleShot(std::chrono::milliseconds delay, QObject *context, std::function<void()> callback)
{
    AppTimer *timer = createTimer().release();
    // Parenting to `context` deletes the timer with it, and its connection with it, so the
    // callback cannot run afterwards.
    timer->setParent(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &AppTimer::timeout, timer, [timer, callback = std::move(callback)]() {
        timer->deleteLater();
        callback();
    });
    timer->start(delay);
}

std::unique_ptr<AppTimer> QtTimerFactory::createTimer() { return std::make_unique<QtAppTimer>(); }
