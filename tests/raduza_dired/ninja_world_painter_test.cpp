#include "app/features/games/raduza_dired/presentation/game/ninja_world_painter.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"
#include "app/platform/audio/audio_service.h"
#include "app/shared/widgets/game/game_view.h"
#include "app/shared/widgets/layout/scale_context.h"
#include "tests/support/fake_time.h"
#include "tests/support/reference_picture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace {

// The default window, where the game is drawn at 0.85 of its design size: every block, label and star is
// scaled, the stars turned, one block bursting.
const QSize kPlayfieldWindow(1093, 680);
constexpr double kPlayfieldScale = 0.85;
constexpr double kPlayfieldFrame = 1.0 / 60;

// An opaque widget with a look that shows any pixel out of place: a gradient across and bands down.
class BandedGround : public QWidget {
public:
    explicit BandedGround(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient across(0, 0, width(), 0);
        across.setColorAt(0, QColor(20, 30, 90));
        across.setColorAt(1, QColor(120, 40, 60));
        p.fillRect(rect(), across);
        for (int y = 0; y < height(); y += 40)
            p.fillRect(QRect(0, y, width(), 13), QColor(0, 160, 90, 120));
    }
};

class NinjaWorldPainterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScaleContext::setFactor(&page, kPlayfieldScale);
        page.resize(kPlayfieldWindow);
        view = new GameView(&page);
        view->setGeometry(page.rect());
        view->setWorldPainter([this](QPainter &p, QSizeF) { return paintNinjaWorld(p, *game); });

        NumberNinjaGame::Dependencies deps;
        deps.timers = time;
        deps.clock = time;
        deps.wallClock = time;
        deps.audio = std::make_shared<SilentAudioService>();
        game = std::make_unique<NumberNinjaGame>(GameDifficulty::hard, 42, deps);
        game->setViewSize(view->designSize());
        // A block every 0.2 s, each falling 4 s: the field is full from top to bottom.
        NinjaGameConfig crowded;
        crowded.fallTimeHard = crowded.minFallTime = 4;
        crowded.spawnRateHard = crowded.minSpawnRate = 0.2;
        game->setConfig(crowded);
        game->onLoad();
        game->setSession(game->session().copyWith({.status = GameStatus::playing}));
        frames(250);
        game->handleAnswer(game->fallingBlocks().front()->expression.answer); // a hit: its star flies, then it bursts
        frames(12);
        game->handleAnswer(-1e9); // two stars that miss, in flight
        frames(3);
        game->handleAnswer(-1e9);
        frames(3);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            game->setSession(game->session().copyWith({.lives = 3}));
            game->update(kPlayfieldFrame);
        }
    }
    // The frame as the window paints it: the view's own paint event over the black page.
    QImage viewPicture() { return pictureOf(*view); }
    static QImage pictureOf(GameView &shown)
    {
        QImage picture(kPlayfieldWindow, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::black);
        shown.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        return picture;
    }
    // The world painted on the calling thread with the view's settings, over `background`.
    QImage paintedHere(QColor background, QRegion *painted = nullptr)
    {
        QImage here(kPlayfieldWindow, QImage::Format_ARGB32_Premultiplied);
        here.fill(background);
        QPainter p(&here);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(kPlayfieldScale, kPlayfieldScale);
        const QList<QRect> pieces = paintNinjaWorld(p, *game);
        if (painted) {
            for (const QRect &piece : pieces)
                *painted |= piece;
        }
        return here;
    }

    QWidget page;
    GameView *view = nullptr;
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::unique_ptr<NumberNinjaGame> game;
};

} // namespace

// The view paints its world into its own picture and draws that picture in its paint event; the pixels are
// those of the same painter settings used straight onto the page, with every kind of picture the world holds on
// the field. A blend over the picture's transparency and then over the page rounds once more: no pixel may move
// by more than that.
TEST_F(NinjaWorldPainterTest, TheViewPaintsTheSamePixelsAsPaintingOnTheCallingThread)
{
    ASSERT_GE(game->fallingBlocks().size(), 15u);
    ASSERT_GE(game->stars().size(), 2u);
    ASSERT_TRUE(std::ranges::any_of(game->blocks(), [](const auto &b) { return b->isExploding && b->scale > 1; }));

    // The view first: the pictures the world keeps (block bodies, the star) are made by its paint.
    const QImage painted = viewPicture();
    const QImage here = paintedHere(Qt::black);
    const ReferenceComparison same = compareWithReference(painted, here, {.channelTolerance = 2, .changedPerMillion = 0});
    EXPECT_TRUE(same.matches()) << same.changedPixels << " pixels differ in " << same.changedArea.x() << ","
                                << same.changedArea.y() << " " << same.changedArea.width() << "x"
                                << same.changedArea.height();
    // And again, with the pictures the first paint kept.
    EXPECT_EQ(viewPicture(), painted);
}

// Held closer than a hand-made look: what makes the frame cheaper (pictures and turned stars drawn in bands of
// rows, the labels' empty rows left out) must move no pixel beyond a rounding step.
TEST_F(NinjaWorldPainterTest, AFrameKeepsItsReferencePicture)
{
    expectMatchesReference(viewPicture(), QStringLiteral("raduza-playfield-1093"),
                           {.channelTolerance = 2, .changedPerMillion = 0});
}

// The world reports where it painted (the view clears and repaints only there): no pixel outside that area
// holds ink, and the area is not the whole field.
TEST_F(NinjaWorldPainterTest, TheWorldPaintsOnlyInsideTheAreaItReports)
{
    QRegion area;
    const QImage here = paintedHere(Qt::transparent, &area);
    qsizetype outside = 0;
    for (int y = 0; y < here.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(here.constScanLine(y));
        for (int x = 0; x < here.width(); ++x)
            outside += qAlpha(row[x]) != 0 && !area.contains(QPoint(x, y));
    }
    EXPECT_EQ(outside, 0);
    EXPECT_FALSE(area.isEmpty());
}

// Frame after frame the view clears where the world was and paints where it is: its picture is the one a new
// view paints at once, and every pixel that changed on the page lies in the part it asked to repaint.
TEST_F(NinjaWorldPainterTest, AFrameRepaintsWhereTheWorldMovedAndLeavesNoTrail)
{
    const QImage before = viewPicture();
    QRegion changed;
    for (int i = 0; i < 20; ++i) { // blocks fall, a star flies on, the burst fades
        frames(1);
        changed |= view->refreshWorld();
    }
    const QImage after = viewPicture();

    GameView fresh(&page);
    fresh.setGeometry(page.rect());
    fresh.setWorldPainter([this](QPainter &p, QSizeF) { return paintNinjaWorld(p, *game); });
    EXPECT_EQ(after, pictureOf(fresh));

    qsizetype unasked = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x)
            unasked += after.pixel(x, y) != before.pixel(x, y) && !changed.contains(QPoint(x, y));
    }
    EXPECT_EQ(unasked, 0);
}

// Over its ground the view's picture starts as the ground's look and a frame copies it: the page shows what the
// transparent view shows over the same ground, at first, after frames (no trail where blocks were), and after
// the view moves and narrows over the ground (the ground taken again from under its new place).
TEST_F(NinjaWorldPainterTest, OverItsGroundTheViewShowsWhatItShowsOverTheGroundWithout)
{
    auto *ground = new BandedGround(&page);
    ground->setGeometry(page.rect());
    ground->stackUnder(view);
    const auto pagePicture = [this] {
        QImage picture(kPlayfieldWindow, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::red); // where nothing paints
        page.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        return picture;
    };
    // The view lies on the ground when this is called; it is put back there, its picture made again.
    const auto expectSameAsWithout = [&](const char *when) {
        SCOPED_TRACE(when);
        const QImage onGround = pagePicture();
        view->setGround(nullptr);
        const QImage over = pagePicture();
        const ReferenceComparison same = compareWithReference(onGround, over, {.channelTolerance = 2, .changedPerMillion = 0});
        EXPECT_TRUE(same.matches()) << same.changedPixels << " pixels differ in " << same.changedArea.x() << ","
                                    << same.changedArea.y() << " " << same.changedArea.width() << "x"
                                    << same.changedArea.height();
        view->setGround(ground);
        pagePicture();
    };
    view->setGround(ground);
    expectSameAsWithout("at first");

    for (int i = 0; i < 20; ++i) {
        frames(1);
        view->refreshWorld();
    }
    expectSameAsWithout("after frames");

    view->setGeometry(150, 0, 700, kPlayfieldWindow.height());
    frames(1);
    view->refreshWorld();
    expectSameAsWithout("moved and narrowed");
}
