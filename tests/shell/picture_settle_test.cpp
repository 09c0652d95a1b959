#include "app/shared/routing/app_router.h"
#include "app/shared/routing/page_transition.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/screen_harness.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Two help pages on the signed-in root with the kit's animations at their real length, so a fade and a
// snack bar's entrance are still running when the picture is taken.
struct PictureHarness : ScreenRoot {
    ShellContext context;
    QTemporaryDir pictures;

    PictureHarness()
    {
        openRoot(context.container, {.size = QSize(1280, 720), .location = QStringLiteral("/help-support")});
        FakeTime::flush();
    }
    ~PictureHarness() { closeRoot(); }

    // Saves the picture as a screen test does and reads it back.
    QImage picture()
    {
        const QString file = pictures.filePath(QStringLiteral("picture.png"));
        saveScreen(window, file);
        return QImage(file);
    }
};

const QColor kMarked(0xFF, 0x00, 0xFF);

} // namespace

TEST(ScreenPicture, ShowsAPageChangedWhileItsFadeRuns)
{
    PictureHarness h;
    h.router->push(QStringLiteral("/settings"));
    ASSERT_TRUE(h.router->currentTransition()) << "the page fades in";
    // The page changes before any event is handled: the fade's layer still holds the page as it began.
    auto *mark = new QWidget(h.topScreen());
    mark->setAutoFillBackground(true);
    QPalette palette = mark->palette();
    palette.setColor(QPalette::Window, kMarked);
    mark->setPalette(palette);
    mark->setGeometry(h.topScreen()->rect());
    mark->show();

    const QImage picture = h.picture();
    EXPECT_EQ(picture.pixelColor(picture.rect().center()).name(), kMarked.name());
    EXPECT_FALSE(h.router->currentTransition()) << "the fade ended and its layer went";
}

TEST(ScreenPicture, ShowsASnackBarPastItsFadeIn)
{
    PictureHarness h;
    h.settleForPicture();
    ASSERT_TRUE(h.messenger);
    h.messenger->show({QStringLiteral("Saved"), kMarked, std::chrono::milliseconds(4000)});
    SnackBarView *snack = h.messenger->current();
    ASSERT_TRUE(snack);

    const QImage picture = h.picture();
    // Just inside the bar's top edge, above its text.
    EXPECT_EQ(picture.pixelColor(snack->mapTo(&h.window, QPoint(snack->width() / 2, 3))).name(), kMarked.name());
}
