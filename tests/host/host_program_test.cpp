/*
 * Runs the built program as a child process, offscreen and with a first-frame probe, and checks
 * its exit codes and messages. A normal run exits zero after the first frame; a missing library
 * under data/, or one without the entry, exits one. Copies of the program in temporary folders
 * give the failing cases their own layout. A last test sends an event through notifyGuarded to a
 * widget that throws, and expects false for that event, one logged framework error and normal
 * handling afterwards.
 */
#include "app/core/services/crashlytics_service.h"
#include "host/guarded_notify.h"
#include "tests/support/build_paths.h"
#include "tests/support/log_capture.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <QApplication>

#include <gtest/gtest.h>

extern "C" void vantrel_app_framework_error(const char *text);

namespace {

const QString kProgram = buildPath(QStringLiteral("vantrel_code"));

struct RunResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// A run past 60 seconds is killed and gives the default result: exit code -1 and empty output. A
// crash also reports -1, since only a normal exit has a meaningful code.
RunResult runProgram(const QString &program)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VANTREL_FIRST_FRAME_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("VANTREL_ENV_FILE"), sourcePath(QStringLiteral("scripts/dev.env")));
    process.setProcessEnvironment(env);
    process.start(program, {});
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// A copy of the program in a folder of its own, with `data/app.so` linked to `library` (none: no data/).
QString isolatedProgram(const QTemporaryDir &dir, const QString &library = {})
{
    // The copy has only what is made here beside it, so any data/ folder next to the built program
    // is out of its reach.
    const QString copy = dir.filePath(QStringLiteral("vantrel_code"));
    EXPECT_TRUE(QFile::copy(kProgram, copy));
    if (!library.isEmpty()) {
        EXPECT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("data")));
        // A symbolic link, so the chosen library is loaded from its own place under the name
        // data/app.so.
        EXPECT_TRUE(QFile::link(library, dir.filePath(QStringLiteral("data/app.so"))));
    }
    return copy;
}

TEST(HostProgramTest, ShowsTheFirstFrameAndExitsZeroWhenTheWindowCloses)
{
    const RunResult r = runProgram(kProgram);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("vantrel_code: first frame after "))) << r.out.toStdString();
}

TEST(HostProgramTest, ExitsOneWithAClearMessageWithoutTheApplicationLibrary)
{
    QTemporaryDir dir;
    const RunResult r = runProgram(isolatedProgram(dir));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("vantrel_code: could not load ")) && r.err.contains(QStringLiteral("data/app.so")))
        << r.err.toStdString();
}

TEST(HostProgramTest, ExitsOneWhenTheLibraryHasNoEntry)
{
    QTemporaryDir dir;
    // Any shared library without the entry will do.
    const QString someLibrary = QStringLiteral("/usr/lib/x86_64-linux-gnu/libsqlite3.so.0");
    // The path is a multiarch Linux location; where it is absent the test is skipped rather than
    // failed.
    if (!QFile::exists(someLibrary))
        GTEST_SKIP() << "no stand-in library";
    const RunResult r = runProgram(isolatedProgram(dir, someLibrary));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("has no entry vantrel_app_run"))) << r.err.toStdString();
}

class ThrowingWidget : public QWidget {
protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("handler failed");
        return QWidget::event(e);
    }
};

TEST(GuardedNotifyTest, AnExceptionOutOfAnEventHandlerIsReportedAndTheLoopGoesOn)
{
    CrashlyticsService::instance().setupErrorHandlers();
    ThrowingWidget widget;
    QEvent event(QEvent::User);
    // The qualified call runs QApplication's own notify directly rather than an override in qApp's
    // class, so only notifyGuarded stands between the throw and the test. The second function
    // receives the exception's text.
    const bool handled = notifyGuarded([&] { return qApp->QApplication::notify(&widget, &event); },
                                       [](const char *text) { vantrel_app_framework_error(text); });
    // An event whose handler threw gives false.
    EXPECT_FALSE(handled);
    const auto errors = LogCapture::entries(LogLevel::error);
    // Exactly one error entry is expected, carrying the handler's text after a prefix added on the
    // reporting path.
    ASSERT_EQ(errors.size(), 1) << LogCapture::dump().toStdString();
    EXPECT_EQ(errors[0].message, QStringLiteral("Qt Framework Error: handler failed"));
    // The widget and the application still work.
    QEvent other(QEvent::Show);
    // A Show event through the same guard returns true with a reporter that does nothing, which
    // shows the throw left the widget usable.
    EXPECT_TRUE(notifyGuarded([&] { return qApp->QApplication::notify(&widget, &other); }, [](const char *) {}));
}

} // namespace
