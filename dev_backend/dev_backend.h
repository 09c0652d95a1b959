#pragma once

#include "dev_backend/backend_addresses.h"
#include "dev_backend/backend_options.h"

#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

class AppClock;
class TimerFactory;
class WallClock;

// The stateful loopback backend: the REST, WebSocket and network-time listeners of the fake backend, the
// SQLite state in the data folder, and the feature modules that serve the program's calls.
class DevBackend {
public:
    struct Setup {
        BackendOptions options;
        BackendAddresses addresses;
        // The backend's clock (tokens, lock-outs, time stamps); the system clock when none is given.
        const WallClock *clock = nullptr;
        // Every delay and timer of the backend (delayed replies, anything a module schedules): real timers in the
        // program, the test's hand-driven time in tests. Required.
        std::shared_ptr<TimerFactory> timers;
        // Where log lines go (method, path, status and time; never bodies or secrets); standard error by default.
        std::function<void(const QString &)> log;
        // The monotonic clock of durations (match clocks); the system's when none is given.
        const AppClock *monotonic = nullptr;
        // The seed of each new match; a random one when none is given or it gives none.
        std::function<std::optional<qint64>()> matchSeeds = nullptr;
    };

    explicit DevBackend(Setup setup);
    ~DevBackend();

    // Opens the state, listens and installs the modules. A message when anything fails (a taken port, a data
    // file of a newer version); the backend is then unusable. A data file of an older version is upgraded.
    std::expected<void, QString> start();

    quint16 httpPort() const;
    quint16 wsPort() const;
    quint16 ntpPort() const;
    QString apiBaseUrl() const;
    QString wsBaseUrl() const;
    // Sockets the listeners hold before a request head (REST) or an upgrade request (WebSocket) was read whole.
    int socketsBeforeRequest() const;
    QString dataDir() const;
    // The demo accounts and data, as printed at start.
    QString seedTable() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};
