#include "app/core/theme/app_curves.h"
#include "app/shared/widgets/painting/animated_sunburst.h"
#include "app/shared/widgets/painting/box_shadow.h"
#include "app/shared/widgets/painting/decorative_scroll.h"
#include "app/shared/widgets/painting/ray_fan.h"
#include "app/shared/widgets/painting/scroll_painter.h"
#include "tests/support/widget_test_helpers.h"
#include "tests/widgets/root_fixture.h"

#include <QPainter>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>

namespace {
QImage paintScroll(QSize size, double p)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter painter(&img);
    ScrollPainter{QColor::fromRgba(0xFFFDFBF7), QColor::fromRgba(0xFF8B5A2B), QColor::fromRgba(0xFF4A2F13), p}.paint(painter, QSizeF(size));
    return img;
}
} // namespace

TEST(ScrollPainter, GeometryOfTheRodsAndParchment)
{
    const auto closed = ScrollPainter::geometry(QSizeF(400, 300), 0);
    EXPECT_DOUBLE_EQ(closed.rodWidth, 34);
    EXPECT_DOUBLE_EQ(closed.centre, 183);
    EXPECT_DOUBLE_EQ(closed.leftRod, 183);
    EXPECT_DOUBLE_EQ(closed.rightRod, 183); // both rods at c, touching
    EXPECT_DOUBLE_EQ(closed.parchmentWidth, 0);
    const auto open = ScrollPainter::geometry(QSizeF(400, 300), 1);
    EXPECT_DOUBLE_EQ(open.leftRod, 0);
    EXPECT_DOUBLE_EQ(open.rightRod, 366);
    EXPECT_DOUBLE_EQ(open.parchmentLeft, 34);
    EXPECT_DOUBLE_EQ(open.parchmentLeft + open.parchmentWidth, 366);
    EXPECT_DOUBLE_EQ(ScrollPainter::geometry(QSizeF(500, 300), 0.5).rodWidth, 36); // capped
}

TEST(ScrollPainter, ClosedShowsNoParchmentAndPaintsAreIdentical)
{
    const QImage closed = paintScroll(QSize(400, 300), 0);
    // No shadow or parchment beside the rods.
    EXPECT_EQ(closed.pixelColor(100, 150).alpha(), 0);
    EXPECT_EQ(closed.pixelColor(300, 150).alpha(), 0);
    EXPECT_GT(closed.pixelColor(200, 150).alpha(), 0); // the rods
    const QImage a = paintScroll(QSize(400, 300), 1);
    const QImage b = paintScroll(QSize(400, 300), 1);
    EXPECT_EQ(a, b); // the grain is the same on every paint
    EXPECT_EQ(a.pixelColor(200, 150).alpha(), 255);
    ScrollPainter one{{}, {}, {}, 0.5}, same{{}, {}, {}, 0.5}, other{{}, {}, {}, 0.6};
    EXPECT_FALSE(same.shouldRepaint(one));
    EXPECT_TRUE(other.shouldRepaint(one));
}

TEST(DecorativeScroll, ContentOpacityAndStartDelay)
{
    const QMarginsF pad(42, 32, 42, 32);
    EXPECT_DOUBLE_EQ(DecorativeScroll::revealFor(400, pad, 0.4).opacity, 0);
    EXPECT_NEAR(DecorativeScroll::revealFor(400, pad, 0.7).opacity, AppCurves::easeIn().valueForProgress(0.5), 1e-9);
    EXPECT_DOUBLE_EQ(DecorativeScroll::revealFor(400, pad, 1).fraction, 1);
    EXPECT_DOUBLE_EQ(DecorativeScroll::revealFor(400, pad, 0).fraction, 0);

    QWidget host;
    auto *content = new QWidget;
    content->setMinimumSize(100, 100);
    auto *scroll = new DecorativeScroll(content, {}, pad, 1200, &host);
    scroll->setGeometry(0, 0, 400, 300);
    activateForTest(&host);
    scroll->animation()->setCurrentTime(149);
    EXPECT_DOUBLE_EQ(scroll->progress(), 0);
    scroll->animation()->setCurrentTime(150 + 1200);
    EXPECT_DOUBLE_EQ(scroll->progress(), 1);
    // The curve overshoots on the way; progress stays clamped.
    double maxRaw = 0;
    for (int t = 150; t <= 1350; t += 20) {
        scroll->animation()->setCurrentTime(t);
        maxRaw = std::max(maxRaw, scroll->controller()->currentValue().toDouble());
        EXPECT_LE(scroll->progress(), 1.0);
    }
    EXPECT_GT(maxRaw, 1.0);

    // Removed within the first 150 ms: never starts.
    auto *early = new DecorativeScroll(new QWidget, {}, pad, 1200, &host);
    early->show();
    early->animation()->setCurrentTime(100);
    early->hide();
    EXPECT_EQ(early->animation()->state(), QAbstractAnimation::Stopped);
    EXPECT_DOUBLE_EQ(early->progress(), 0);
}

TEST(AnimatedSunburst, CacheBuiltOncePerSizeAndFramesOnlyTurn)
{
    QWidget host;
    auto *sun = new AnimatedSunburst({}, &host);
    sun->setGeometry(0, 0, 0, 300);
    activateForTest(&host);
    sun->grab();
    EXPECT_EQ(sun->cacheBuilds(), 0); // width 0: nothing built
    sun->setGeometry(0, 0, 400, 300);
    sun->grab();
    EXPECT_EQ(sun->cacheBuilds(), 1);
    const QImage first = sun->grab().toImage();
    for (int t : {1000, 5000, 20000}) {
        sun->animation()->setCurrentTime(t);
        sun->grab();
    }
    EXPECT_EQ(sun->cacheBuilds(), 1);
    sun->animation()->setCurrentTime(10000); // a quarter turn
    EXPECT_DOUBLE_EQ(sun->turnDegrees(), 90);
    sun->animation()->setCurrentTime(4500); // rays repeat every 18 degrees: 40.5 shows a new picture
    EXPECT_NE(sun->grab().toImage(), first);
    sun->setGeometry(0, 0, 500, 300);
    sun->grab();
    sun->grab();
    EXPECT_EQ(sun->cacheBuilds(), 2);
    EXPECT_EQ(AnimatedSunburst::mix(QColor::fromRgba(0xFF00C6FF), QColor::fromRgba(0xFF0037FF), 0.4).rgb(),
              QColor::fromRgba(0xFF008DFF).rgb());
    sun->hide();
    EXPECT_NE(sun->animation()->state(), QAbstractAnimation::Running);
}

// The sunburst covers its whole box with opaque colour, so a frame is the same picture whatever lies under it
// (a frame is copied onto the page, not blended).
TEST(AnimatedSunburst, AFrameHidesWhateverIsUnderIt)
{
    AnimatedSunburst sun;
    sun.resize(401, 233);
    sun.animation()->setCurrentTime(4321);
    const auto over = [&](QColor under) {
        QImage image(sun.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(under);
        QPainter p(&image);
        sun.paintFrame(p);
        return image;
    };
    const QImage onWhite = over(Qt::white);
    EXPECT_EQ(onWhite, over(Qt::transparent));
    EXPECT_EQ(onWhite, over(Qt::red));
}

TEST(AnimatedSunburst, TurnsOnlyWhileItsPageIsShown)
{
    RootFixture root;
    auto *page = new QWidget;
    auto *sun = new AnimatedSunburst({}, page);
    sun->resize(400, 300);
    root.navigator->push(page);
    EXPECT_EQ(sun->animation()->state(), QAbstractAnimation::Running);

    // Covered by the next page: nothing turns or repaints behind it.
    root.navigator->push(new QWidget);
    EXPECT_NE(sun->animation()->state(), QAbstractAnimation::Running);

    root.navigator->pop();
    EXPECT_EQ(sun->animation()->state(), QAbstractAnimation::Running);
}

TEST(RayFan, MatchesAntiAliasedPolygonsToAShade)
{
    const QSize size(240, 130);
    const QPointF centre(120, 130);
    QColor ray = QColor::fromRgba(0xFF00C6FF);
    ray.setAlphaF(0.15);
    for (const double turn : {0.0, 0.37, 2.5}) {
        SCOPED_TRACE(turn);
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(QColor::fromRgba(0xFF0037FF));
        QImage actual = expected;
        {
            QPainter p(&expected);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(ray);
            const double slot = 2 * M_PI / 40, length = 400;
            for (int j = 0; j <= 38; j += 2) {
                const double a = turn + j * slot, b = a + slot;
                const QPointF wedge[] = {centre, centre + length * QPointF(std::cos(a), std::sin(a)),
                                         centre + length * QPointF(std::cos(b), std::sin(b))};
                p.drawPolygon(wedge, 3);
            }
        }
        blendRayFan(actual, centre, turn, 40, ray);
        // Where every ray meets, a pixel holds many edges at once; the sunburst's core covers that spot.
        int worst = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) < 3)
                    continue;
                const QRgb e = expected.pixel(x, y), a = actual.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(e) - qRed(a)), std::abs(qGreen(e) - qGreen(a)),
                                  std::abs(qBlue(e) - qBlue(a))});
            }
        EXPECT_LE(worst, 10); // of 255: an edge pixel a shade off, never a ray out of place
    }
}

// A kept shadow paints the very pixels of a fresh one, and is blurred again only when what it shows changes.
TEST(CachedBoxShadow, PaintsWhatAFreshShadowPaintsAndBlursOnlyOnChange)
{
    const auto pill = [](double width) {
        QPainterPath path;
        path.addRoundedRect(QRectF(20, 20, width, 40), 20, 20);
        return path;
    };
    const auto painted = [](const std::function<void(QPainter &)> &paint) {
        QImage image(240, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        paint(p);
        return image;
    };
    const BoxShadow shadow{QColor(0, 0, 0, 30), QPointF(0, 3), 8};
    CachedBoxShadow cached;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(painted([&](QPainter &p) { cached.paint(p, shadow, pill(160)); }),
                  painted([&](QPainter &p) { shadow.paint(p, pill(160)); }));
    EXPECT_EQ(cached.blurs(), 1);

    // A new outline, then a new shadow: each blurred once more, and still what a fresh one paints.
    EXPECT_EQ(painted([&](QPainter &p) { cached.paint(p, shadow, pill(180)); }),
              painted([&](QPainter &p) { shadow.paint(p, pill(180)); }));
    const BoxShadow darker{QColor(0, 0, 0, 90), QPointF(0, 3), 8};
    EXPECT_EQ(painted([&](QPainter &p) { cached.paint(p, darker, pill(180)); }),
              painted([&](QPainter &p) { darker.paint(p, pill(180)); }));
    EXPECT_EQ(cached.blurs(), 3);
}
