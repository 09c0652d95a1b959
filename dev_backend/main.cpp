// vantrel_dev_backend: the development backend that scripts/backend runs alone and scripts/run starts beside the
// program when none answers.

#include "app/core/config/config_exception.h"
#include "app/core/config/env_file_reader.h"
#include "app/platform/timer_factory.h"
#include "dev_backend/dev_backend.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The two ends of a socket pair: the signal handler writes to the second, the event loop watches
// the first; both are -1 until quitOnSignals creates them.
int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // The handler only writes one byte, since write may be called from a signal handler while Qt
    // calls may not; the result is ignored because a handler has no way to report it.
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop, so the temporary data folder is removed on the way out.
void quitOnSignals(QCoreApplication &app)
{
    // When the pair cannot be created no handler is installed, so the signals keep their default
    // action and end the process without leaving the event loop.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app]() {
        char byte = 0;
        // Reading the byte empties the socket so the notifier does not fire again for the same
        // signal.
        [[maybe_unused]] const auto read = ::read(signalPipe[0], &byte, 1);
        app.quit();
    });
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    // mid(1) drops the program name before the options are parsed.
    const auto options = BackendOptions::parse(app.arguments().mid(1));
    if (!options) {
        err << "vantrel_dev_backend: " << options.error() << '\n' << BackendOptions::usage();
        return 1;
    }
    if (options->help) {
        out << BackendOptions::usage();
        return 0;
    }
    EnvMap env;
    try {
        env = EnvFileReader::read(options->envFile);
    } catch (const ConfigException &error) {
        err << "vantrel_dev_backend: " << error.message() << '\n';
        return 1;
    }
    const auto addresses = BackendAddresses::fromEnv(env);
    if (!addresses) {
        err << "vantrel_dev_backend: " << addresses.error() << '\n';
        return 1;
    }

    // The null clock, the empty log and the defaulted monotonic clock and match seeds make the
    // backend use the system clocks, standard error and random seeds.
    DevBackend backend(DevBackend::Setup{*options, *addresses, nullptr, std::make_shared<QtTimerFactory>(), {}});
    if (const auto started = backend.start(); !started) {
        err << "vantrel_dev_backend: " << started.error() << '\n';
        return 1;
    }
    out << "Vantrel Zuzu development backend\n"
        << "  REST      " << backend.apiBaseUrl() << '\n'
        << "  WebSocket " << backend.wsBaseUrl() << '\n'
        << "  time      127.0.0.1:" << backend.ntpPort() << " (UDP)\n"
        << "  data      " << backend.dataDir() << '\n'
        << '\n'
        << backend.seedTable() << Qt::endl;
    // Installed only after start and the banner, so a signal before this point ends the process
    // with the default action.
    quitOnSignals(app);
    return app.exec();
}
