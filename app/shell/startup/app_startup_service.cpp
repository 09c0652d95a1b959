/*
 * Drives start-up through two waits. First it waits up to foregroundWait for the lifecycle to
 * report resumed. Then it starts the global initialisation detached and waits for it at most
 * globalInitWindow, and sets the phase to ready or error. A Latch joins each race so the first
 * outcome wins, and setPhase emits stateChanged only on a real change. An initialisation that
 * overruns keeps running, and a later failure is only logged.
 */
#include "app/shell/startup/app_startup_service.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/services/update_service.h"
#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"

#include <QPointer>

#include <qcoro/qcorosignal.h>

namespace {

// Fires once, for whichever of several outcomes comes first.
class Latch : public QObject {
    Q_OBJECT
public:
    bool fired = false;
    // Repeat calls are ignored, so a timer and an observer or task may both call fire while done
    // is emitted once.
    void fire()
    {
        if (fired)
            return;
        fired = true;
        emit done();
    }
signals:
    void done();
};

class ResumeObserver final : public AppLifecycleObserver {
public:
    explicit ResumeObserver(Latch *latch) : latch_(latch) {}
    void didChangeAppLifecycleState(AppLifecycleState state) override
    {
        if (state == AppLifecycleState::resumed && latch_)
            latch_->fire();
    }

private:
    // A resume that arrives after the latch is destroyed fires nothing.
    QPointer<Latch> latch_;
};

} // namespace

QString startupPhaseText(StartupPhase phase)
{
    switch (phase) {
    case StartupPhase::idle: return QStringLiteral("StartupPhase.idle");
    case StartupPhase::initializingGlobal: return QStringLiteral("StartupPhase.initializingGlobal");
    case StartupPhase::ready: return QStringLiteral("StartupPhase.ready");
    case StartupPhase::error: return QStringLiteral("StartupPhase.error");
    }
    // Reached only for a value outside the enumerators, and gives an empty string.
    return {};
}

AppStartupService::AppStartupService(Dependencies deps, QObject *parent) : QObject(parent), m_deps(std::move(deps))
{
    // An empty globalWork is replaced here, so initializeGlobal can call it unchecked.
    if (!m_deps.globalWork)
        m_deps.globalWork = &AppStartupService::defaultGlobalWork;
}

void AppStartupService::setPhase(StartupPhase phase)
{
    if (m_state.phase == phase)
        return;
    m_state.phase = phase;
    emit stateChanged();
}

QCoro::Task<void> AppStartupService::defaultGlobalWork()
{
    AppLogger::setCrashReportingEnabled(true);
    try {
        co_await UpdateService::checkForPatch();
    } catch (...) {
        AppLogger::e(QStringLiteral("AppStartupService: Non-fatal error during global init"),
                     exceptionText(std::current_exception()));
    }
}

QCoro::Task<void> AppStartupService::waitForForeground()
{
    // With no lifecycle, or one already resumed, start-up proceeds at once without a timer.
    if (!m_deps.lifecycle || m_deps.lifecycle->state() == AppLifecycleState::resumed)
        co_return;
    auto latch = std::make_unique<Latch>();
    ResumeObserver observer(latch.get());
    m_deps.lifecycle->addObserver(&observer);
    bool timedOut = false;
    // timedOut is set only when the timer gets there before a resume; the latch is passed as the
    // timer's context object.
    m_deps.timers->singleShot(foregroundWait, latch.get(), [&latch, &timedOut] {
        if (!latch->fired)
            timedOut = true;
        latch->fire();
    });
    co_await qCoro(latch.get(), &Latch::done);
    // Released in every case.
    m_deps.lifecycle->removeObserver(&observer);
    if (timedOut)
        AppLogger::w(QStringLiteral("AppStartupService: Foreground timeout, proceeding in background"));
}

QCoro::Task<void> AppStartupService::initializeGlobal()
{
    setPhase(StartupPhase::initializingGlobal);
    QCoro::Task<void> work = m_deps.globalWork();
    co_await std::move(work);
    AppLogger::i(QStringLiteral("AppStartupService: Global initialization complete"));
}

QCoro::Task<void> AppStartupService::start()
{
    // self guards every resume, since the service may be destroyed while a wait is pending.
    QPointer<AppStartupService> self(this);
    const std::shared_ptr<AppClock> clock = m_deps.clock;
    QCoro::Task<void> foreground = waitForForeground();
    co_await std::move(foreground);
    if (!self)
        co_return;
    const auto started = clock->elapsed();
    try {
        // The initialisation runs on; the start waits for it at most for the window.
        auto latch = std::make_shared<Latch>();
        auto failure = std::make_shared<std::exception_ptr>();
        // The task reports through the shared latch and failure, not its return value, because
        // start may stop waiting before the task ends.
        spawnGuarded([self, latch, failure]() -> QCoro::Task<void> {
            try {
                if (self) {
                    QCoro::Task<void> init = self->initializeGlobal();
                    co_await std::move(init);
                }
            } catch (...) {
                // After the window has passed, no waiter is left, so the failure is only logged;
                // before that, it is stored for start to rethrow.
                if (latch->fired)
                    AppLogger::e(QStringLiteral("AppStartupService: Global init failed after its window"),
                                 exceptionText(std::current_exception()));
                else
                    *failure = std::current_exception();
            }
            latch->fire();
        });
        // The task may already have fired the latch during spawnGuarded, in which case no timer is
        // armed.
        if (!latch->fired) {
            auto timedOut = std::make_shared<bool>(false);
            Latch *raw = latch.get();
            m_deps.timers->singleShot(globalInitWindow, raw, [raw, timedOut] {
                if (!raw->fired)
                    *timedOut = true;
                raw->fire();
            });
            co_await qCoro(raw, &Latch::done);
            if (*timedOut)
                AppLogger::w(QStringLiteral("AppStartupService: Global init exceeded snappy window"));
        }
        if (!self)
            co_return;
        // Rethrown inside the try so that the same catch sets the error phase.
        if (*failure)
            std::rethrow_exception(*failure);
        // After a timeout, ready is set while the initialisation is still running.
        setPhase(StartupPhase::ready);
    } catch (...) {
        AppLogger::e(QStringLiteral("AppStartupService: Startup failure"), exceptionText(std::current_exception()));
        // The error phase lets the widget show its retry screen, which calls start again.
        if (self)
            setPhase(StartupPhase::error);
    }
    AppLogger::d(QStringLiteral("AppStartupService: Total startup took ") + QString::number((clock->elapsed() - started).count())
                 + QStringLiteral("ms"));
}

#include "app_startup_service.moc"
