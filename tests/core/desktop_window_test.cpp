/*
 * Tests desktop window set-up and Escape handling on real widgets. setUpDesktopWindow sizes and
 * shows a window from a saved bounds preference and the screen area. It runs only once per
 * process, which resetDesktopWindowSetUpForTests undoes between tests, and it saves the window's
 * bounds back as the window moves in the normal state. A separate test installs
 * UnhandledEscapeHandler on a fixture's window and checks that Escape leaves full screen, then
 * maximised, unless a dialog takes the key.
 */
#include "app/core/desktop/desktop_window.h"
#include "app/core/desktop/window_bounds.h"
#include "app/core/theme/app_theme.h"
#include "tests/widgets/root_fixture.h"

#include <QLabel>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Keeps the preferences file in a temporary directory that is removed with the harness, so each
// test starts without saved bounds unless it writes some.
struct WindowHarness {
    QTemporaryDir dir;
    std::shared_ptr<PreferencesStore> preferences =
        std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("prefs.json")));
};

TEST(DesktopWindow, SetUpOpensAtTheSavedBoundsOncePerProcessAndSavesNormalBounds)
{
    WindowHarness h;
    // Bounds are saved as x,y,width,height text. This entry fits inside the 1920 x 1040 screen
    // area passed below and is used as is.
    h.preferences->setString(windowBoundsKey, QStringLiteral("100,50,1200,800"));
    // Clears the once-per-process flag, so this set-up is not skipped because another test already
    // ran one.
    resetDesktopWindowSetUpForTests();
    QWidget window;
    setUpDesktopWindow(&window, h.preferences, {QRectF(0, 0, 1920, 1040)});
    EXPECT_EQ(window.geometry(), QRect(100, 50, 1200, 800));
    EXPECT_EQ(window.minimumSize(), QSize(1024, 680));
    EXPECT_TRUE(window.isVisible());

    // A second run of the set-up in this process changes nothing.
    window.setGeometry(10, 10, 1100, 700);
    // A second window given to the set-up stays hidden, which shows the once-per-process rule
    // holds.
    QWidget other;
    setUpDesktopWindow(&other, h.preferences, {QRectF(0, 0, 1920, 1040)});
    EXPECT_FALSE(other.isVisible());

    window.setGeometry(120, 60, 1300, 850);
    // Events are processed before the preference is read, since the save follows the window's move
    // and resize events.
    QCoreApplication::processEvents();
    EXPECT_EQ(h.preferences->getString(windowBoundsKey), QStringLiteral("120,60,1300,850"));
    // The window manager moves and resizes a maximised window (setGeometry here would un-maximise it).
    window.setWindowState(Qt::WindowMaximized);
    // The events are sent directly, as a window manager would deliver them, so the window stays
    // maximised. The saved text must remain the last normal bounds.
    QMoveEvent moved(QPoint(5, 5), QPoint(0, 0));
    QCoreApplication::sendEvent(&window, &moved);
    QResizeEvent resized(QSize(1920, 1040), QSize(1300, 850));
    QCoreApplication::sendEvent(&window, &resized);
    QCoreApplication::processEvents();
    EXPECT_EQ(h.preferences->getString(windowBoundsKey), QStringLiteral("120,60,1300,850")) << "no save while maximised";
    window.setWindowState(Qt::WindowFullScreen);
    QCoreApplication::sendEvent(&window, &moved);
    QCoreApplication::processEvents();
    EXPECT_EQ(h.preferences->getString(windowBoundsKey), QStringLiteral("120,60,1300,850")) << "no save in full screen";
}

// The window a 1366 x 768 screen opens (1093 x 680) shows the splash's white from its first paint on, before
// any page is in it.
TEST(DesktopWindow, TheWindowShowsThePagesWhiteBeforeAnyPage)
{
    WindowHarness h;
    resetDesktopWindowSetUpForTests();
    QWidget window;
    setUpDesktopWindow(&window, h.preferences, {QRectF(0, 0, 1366, 768)});
    // 680 equals the minimum height the first test checks, so the window is that tall even though
    // the screen is only 768 high.
    EXPECT_EQ(window.size(), QSize(1093, 680));
    QCoreApplication::processEvents();
    const QImage picture = window.grab().toImage();
    EXPECT_TRUE(picture.save(screenFile(QStringLiteral("window"), QStringLiteral("before-splash"), window)));
    const QColor page = AppTheme::lightTheme().colorScheme.surface;
    // The points are the top-left pixel, one near the centre, and the bottom-right pixel (1092,679
    // is the width and height minus one).
    for (const QPoint p : {QPoint(0, 0), QPoint(546, 340), QPoint(1092, 679)})
        EXPECT_EQ(picture.pixelColor(p), page) << p.x() << "," << p.y();
    // Clears the flag again, so tests after this one can run the set-up.
    resetDesktopWindowSetUpForTests();
}

TEST(DesktopWindow, EscapeNoControlTookRestoresTheWindowSize)
{
    RootFixture root(QSize(1280, 720));
    // The handler is parented to the window, which owns and deletes it.
    new UnhandledEscapeHandler(&root.window);

    // Both states are set at once, so the first Escape can be seen removing only full screen.
    root.window.setWindowState(Qt::WindowFullScreen | Qt::WindowMaximized);
    root.pageButton->setFocus();
    QTest::keyClick(root.pageButton, Qt::Key_Escape);
    EXPECT_EQ(root.window.windowState(), Qt::WindowMaximized) << "full screen is left first";
    QTest::keyClick(root.pageButton, Qt::Key_Escape);
    EXPECT_EQ(root.window.windowState(), Qt::WindowNoState);

    // A dialog that closes on Escape takes the key: the window keeps its state.
    root.window.setWindowState(Qt::WindowMaximized);
    root.navigator->pushDialog(new QLabel(QStringLiteral("dialog")), true);
    QCoreApplication::processEvents();
    // Once the dialog is pushed and events are processed, focus sits inside it, so the key goes to
    // the dialog before the window handler.
    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QTest::keyClick(focus, Qt::Key_Escape);
    // A route count of one means only the page under the dialog remains.
    EXPECT_EQ(root.navigator->routeCount(), 1) << "the dialog closed";
    EXPECT_EQ(root.window.windowState(), Qt::WindowMaximized);

    // Other keys pass by.
    QTest::keyClick(root.pageButton, Qt::Key_A);
    EXPECT_EQ(root.window.windowState(), Qt::WindowMaximized);
}

} // namespace
