// The program the user starts: makes the application and the host window, loads data/app.so from the
// program's own folder and hands the window to the application's entry.
#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QMessageBox>
#include <QWidget>

#include <cstdio>

namespace {
using AppRunFn = int (*)(QWidget *host, int argc, char **argv);

int fail(const QString &message)
{
    std::fprintf(stderr, "vantrel_code: %s\n", qPrintable(message));
    return 1;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);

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

    if (run(&window, argc, argv) != 0)
        return fail(QStringLiteral("the application could not start"));
    window.show();
    return application.exec() == 0 ? 0 : 1;
}
