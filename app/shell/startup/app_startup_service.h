#pragma once

#include "app/core/services/app_clock.h"
#include "app/platform/app_lifecycle.h"
#include "app/platform/timer_factory.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

enum class StartupPhase { idle, initializingGlobal, ready, error };
// "StartupPhase." followed by the value's name.
QString startupPhaseText(StartupPhase phase);

struct StartupStatus {
    StartupPhase phase = StartupPhase::idle;
    bool operator==(const StartupStatus &) const = default;
};

// Runs the application's start-up: waits briefly for the foreground, runs the global initialisation within a
// short window (a slow one carries on in the background), and ends ready, or in error when it failed.
class AppStartupService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds foregroundWait{3000};
    static constexpr std::chrono::milliseconds globalInitWindow{5000};

    struct Dependencies {
        std::shared_ptr<AppLifecycle> lifecycle;
        std::shared_ptr<TimerFactory> timers;
        std::shared_ptr<AppClock> clock;
        // The work of the global initialisation after its first step; the default turns on crash
        // reporting and runs the patch check. Tests replace it.
        std::function<QCoro::Task<void>()> globalWork;
    };

    explicit AppStartupService(Dependencies deps, QObject *parent = nullptr);

    const StartupStatus &state() const { return m_state; }
    // Safe to call again after a failure.
    QCoro::Task<void> start();

    static QCoro::Task<void> defaultGlobalWork();

signals:
    void stateChanged();

private:
    Dependencies m_deps;
    StartupStatus m_state;
    void setPhase(StartupPhase phase);
    QCoro::Task<void> waitForForeground();
    QCoro::Task<void> initializeGlobal();
};
