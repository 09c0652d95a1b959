// Shared main of every test program: offscreen Qt, a private home folder, UTC, and a log capture.
#include "tests/support/log_capture.h"

#include "app/core/config/app_assets.h"
#include "app/core/theme/app_fonts.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {
// Registered as a listener so each test starts with an empty log capture; without it, assertions
// that count log lines would also see earlier tests' messages.
class ClearLogsBetweenTests : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { LogCapture::clear(); }
};
} // namespace

int main(int argc, char **argv)
{
    // A platform already set by the caller is kept; otherwise widgets render offscreen with no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // TZ must be set before tzset so the C library rereads it, making local time equal UTC on
    // every machine.
    qputenv("TZ", "UTC");
    tzset();

    // No test may touch the real Documents folder, preferences or key store.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vantrel-test-home-XXXXXX"));
    // If the temporary folder cannot be made, the variables keep the values the run started with.
    if (home.isValid()) {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
        qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", (home.path() + QStringLiteral("/Documents")).toUtf8());
    }
    // Cleared so a value from the caller's shell cannot reach the tests.
    qunsetenv("VANTREL_ENV_FILE");
    AppAssets::chooseMediaBackend();
    QStandardPaths::setTestModeEnabled(true);

    ::testing::InitGoogleTest(&argc, argv);
    // Built after InitGoogleTest, which strips its own flags from argc and argv first.
    QApplication app(argc, argv);
    AppFonts::registerAll();
    QApplication::setOrganizationName(QStringLiteral("Vantrel Zuzu"));
    QApplication::setApplicationName(QStringLiteral("Vantrel Zuzu"));
    LogCapture::install();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ClearLogsBetweenTests);
    return RUN_ALL_TESTS();
}
