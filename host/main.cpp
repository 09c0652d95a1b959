// The program the user starts: makes the application and the host window, loads data/app.so from the
// program's own folder and hands the window to the application's entry.
//
// VANTREL_FIRST_FRAME_PROBE=1 makes it print "vantrel_code: first frame after <ms> ms" once the first frame
// has been painted and then close the window, so start-up cost can be measured (bench/startup.cpp).
#include "guarded_notify.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QLibrary>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {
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

// Reports the time of the first paint in `window` (or any widget in it), then closes the window.
class FirstFrameProbe : public QObject {
public:
    FirstFrameProbe(QWidget *window, const QElapsedTimer &sinceStart) : window_(window), sinceStart_(sinceStart) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!reported_ && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == window_) {
            reported_ = true;
            // After the paint has finished: the frame is complete.
            QTimer::singleShot(0, this, [this] {
                std::printf("vantrel_code: first frame after %.1f ms\n", sinceStart_.nsecsElapsed() / 1e6);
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
    bool reported_ = false;
};
} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    HostApplication application(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Vantrel Zuzu"));
    window.setGeometry(10, 10, 1280, 720);

    const QString libraryPath = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/app.so"));
    QLibrary library(libraryPath);
    if (!library.load())
        return fail(QStringLiteral("could not load %1: %2").arg(libraryPath, library.errorString()));
    auto run = reinterpret_cast<AppRunFn>(library.resolve("vantrel_app_run"));
    if (!run)
        return fail(QStringLiteral("%1 has no entry vantrel_app_run").arg(libraryPath));
    application.frameworkError = reinterpret_cast<FrameworkErrorFn>(library.resolve("vantrel_app_framework_error"));

    FirstFrameProbe probe(&window, sinceStart);
    if (qEnvironmentVariableIntValue("VANTREL_FIRST_FRAME_PROBE") == 1)
        application.installEventFilter(&probe);

    if (run(&window, argc, argv) != 0)
        return fail(QStringLiteral("the application could not start"));
    window.show();
    if (!window.windowHandle())
        return fail(QStringLiteral("the window could not be created"));
    const int status = application.exec();
    application.frameworkError = nullptr;
    return status == 0 ? 0 : 1;
}
