// The program the user starts: prepares the process (debug console, COM, arguments), makes the application and
// the host window, places it and lets its title bar follow the user's theme, loads data/app.so from the program's
// own folder and hands the window to the application's entry. What each step does on each system lies behind
// host/platform/host_platform.h.
//
// VANTREL_FIRST_FRAME_PROBE=1 makes it print "vantrel_code: first frame after <ms> ms" once the first frame
// has been painted, then the window's title and icon and the peak memory so far, and then close the window,
// so start-up cost can be measured (bench/startup.cpp). Unset or 0: no probe. Any other value names the
// widget (its object name, e.g. "homeScreen") whose first painted frame counts instead.
#include "guarded_notify.h"
#include "host/exit_deadline.h"
#include "host/peak_memory.h"
#include "host/platform/host_platform.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>
#include <QLibrary>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {
// What is left of the exit once the application is gone is the toolkit's and the system's own clean-up.
constexpr std::chrono::milliseconds kExitDeadline{500};

using AppRunFn = int (*)(QWidget *host, int argc, char **argv);
using FrameworkErrorFn = void (*)(const char *text);

int fail(const QString &message)
{
    std::fprintf(stderr, "vantrel_code: %s\n", qPrintable(message));
    return 1;
}

// Hands every exception that escapes an event handler to the application's framework error hook.
class HostApplication : public QApplication {
public:
    using QApplication::QApplication;
    FrameworkErrorFn frameworkError = nullptr;

    bool notify(QObject *receiver, QEvent *event) override
    {
        return notifyGuarded([&] { return QApplication::notify(receiver, event); },
                             [this](const char *text) {
                                 if (frameworkError)
                                     frameworkError(text);
                                 else
                                     std::fprintf(stderr, "vantrel_code: error in an event handler: %s\n", text);
                             });
    }
};

// Offers every native message to the host module; never consumes one.
class NativeMessageForwarder : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        host::handleNativeMessage(std::string_view(eventType.constData(), static_cast<std::size_t>(eventType.size())),
                                  message);
        return false;
    }
};

// Reports the time of the first paint in `window` (or any widget in it), or of the first paint of the widget
// named `target` when one is given, then closes the window.
class FirstFrameProbe : public QObject {
public:
    FirstFrameProbe(QWidget *window, const QElapsedTimer &sinceStart, QString target)
        : window_(window), sinceStart_(sinceStart), target_(std::move(target))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!reported_ && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == window_
            && (target_.isEmpty() || watched->objectName() == target_)) {
            reported_ = true;
            // After the paint has finished: the frame is complete.
            QTimer::singleShot(0, this, [this] {
                std::printf("vantrel_code: first frame after %.1f ms\n", sinceStart_.nsecsElapsed() / 1e6);
                if (window_) {
                    const QList<QSize> iconSizes = window_->windowIcon().availableSizes();
                    std::printf("vantrel_code: window \"%s\", icon %d px\n", qPrintable(window_->windowTitle()),
                                iconSizes.isEmpty() ? 0 : iconSizes.last().width());
                }
                std::printf("vantrel_code: peak memory %ld kB\n", peakMemoryKb());
                std::fflush(stdout);
                if (window_)
                    window_->close();
            });
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    const QElapsedTimer &sinceStart_;
    const QString target_;
    bool reported_ = false;
};
} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    host::prepareDebugConsole();
    // Before the application: Qt's own COM use then finds the thread a single-threaded apartment.
    host::ComApartment comApartment;
    const std::vector<std::string> arguments = host::programArguments(argc, argv);

    HostApplication application(argc, argv);
    // The per-user data folder (preferences, key store) is named after these.
    QApplication::setOrganizationName(QStringLiteral("Vantrel Zuzu"));
    QApplication::setApplicationName(QStringLiteral("Vantrel Zuzu"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/host/app_icon_256.png")));
    NativeMessageForwarder nativeMessages;
    application.installNativeEventFilter(&nativeMessages);

    // Owned here so that it (and the application inside it) goes at a chosen point of the exit.
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Vantrel Zuzu"));
    const host::HostRect initial = host::kInitialWindowRect;
    window->setGeometry(initial.x, initial.y, initial.width, initial.height);
    // The native window exists from here on, still hidden.
    void *const nativeWindow = reinterpret_cast<void *>(window->winId());
    host::placeWindow(nativeWindow, initial);
    host::followSystemTheme(nativeWindow);

    const QString libraryPath = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/app.so"));
    QLibrary library(libraryPath);
    if (!library.load())
        return fail(QStringLiteral("could not load %1: %2").arg(libraryPath, library.errorString()));
    auto run = reinterpret_cast<AppRunFn>(library.resolve("vantrel_app_run"));
    if (!run)
        return fail(QStringLiteral("%1 has no entry vantrel_app_run").arg(libraryPath));
    application.frameworkError = reinterpret_cast<FrameworkErrorFn>(library.resolve("vantrel_app_framework_error"));

    const QString probeTarget = qEnvironmentVariable("VANTREL_FIRST_FRAME_PROBE");
    FirstFrameProbe probe(window.get(), sinceStart, probeTarget == QStringLiteral("1") ? QString() : probeTarget);
    if (!probeTarget.isEmpty() && probeTarget != QStringLiteral("0"))
        application.installEventFilter(&probe);

    // The application's arguments: UTF-8, without the program name.
    std::vector<char *> appArgv;
    for (const std::string &argument : arguments)
        appArgv.push_back(const_cast<char *>(argument.c_str()));
    appArgv.push_back(nullptr);
    if (run(window.get(), static_cast<int>(arguments.size()), appArgv.data()) != 0)
        return fail(QStringLiteral("the application could not start"));
    // The bootstrap shows the window itself; this is for one that stopped before.
    window->show();
    if (!window->windowHandle())
        return fail(QStringLiteral("the window could not be created"));
    const int status = application.exec();
    application.frameworkError = nullptr;
    // COM goes before the window object.
    comApartment.release();
    // The application goes with its window: its objects, every network manager and every request still in
    // flight, while the toolkit is whole.
    window.reset();
    const int exitCode = status == 0 ? 0 : 1;
    endProcessWithin(kExitDeadline, exitCode);
    return exitCode;
}
