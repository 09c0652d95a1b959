#include "app/core/domain/seeded_random.h"
#include "app/core/theme/app_curves.h"
#include "app/shared/widgets/painting/blurred_layer.h"
#include "app/shared/widgets/painting/animated_sunburst.h"
#include "app/shared/widgets/painting/box_shadow.h"
#include "app/shared/widgets/painting/gaussian_blur.h"
#include "app/shared/widgets/painting/picture_job.h"
#include "app/shared/widgets/painting/pixel_runs.h"
#include "app/shared/widgets/painting/decorative_scroll.h"
#include "app/shared/widgets/painting/ray_fan.h"
#include "app/shared/widgets/painting/scroll_painter.h"
#include "app/shared/widgets/painting/scroll_pictures.h"
#include "tests/support/reference_picture.h"
#include "tests/support/widget_test_helpers.h"
#include "tests/widgets/root_fixture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSequentialAnimationGroup>
#include <QThreadPool>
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

// The scroll as it was painted with both curl shadows blurred on one layer as tall as the parchment: the
// picture every frame of the unroll must keep.
class OneLayerScroll {
public:
    explicit OneLayerScroll(const ScrollPainter &s) : m_s(s) {}

    void paint(QPainter &painter, QSizeF size) const
    {
        const double H = size.height();
        const double p = std::clamp(m_s.progress, 0.0, 1.0);
        const ScrollPainter::Geometry g = ScrollPainter::geometry(size, p);
        const double a = g.parchmentLeft, b = g.parchmentWidth, y0 = g.bandTop, D = g.bandHeight;
        const QColor &ink = m_s.ink;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        if (p > 0.02) {
            const QRectF shadow(a, 0.06 * H, b, 0.88 * H);
            BlurredLayer::paint(painter, shadow, 10, [&](QPainter &q) {
                QPainterPath path;
                path.addRoundedRect(shadow, 4, 4);
                q.fillPath(path, alpha(Qt::black, 0.18));
            });
        }
        if (b > 0) {
            const QRectF P(a, y0, b, D);
            painter.fillRect(P, m_s.parchment);
            QLinearGradient vertical(QPointF(a, y0), QPointF(a, y0 + D));
            vertical.setColorAt(0, alpha(ink, 0.10));
            vertical.setColorAt(0.12, Qt::transparent);
            vertical.setColorAt(0.88, Qt::transparent);
            vertical.setColorAt(1, alpha(ink, 0.12));
            painter.fillRect(P, vertical);
            for (const auto &[from, to] : {std::pair{a, a + 0.26 * b}, std::pair{a + b, a + b - 0.26 * b}}) {
                QLinearGradient side(QPointF(from, 0), QPointF(to, 0));
                side.setColorAt(0, alpha(ink, 0.45));
                side.setColorAt(0.25, alpha(ink, 0.18));
                side.setColorAt(0.6, alpha(ink, 0.05));
                side.setColorAt(1, Qt::transparent);
                painter.fillRect(P, side);
            }
            const double ox = a - 0.1 * b, ow = 1.2 * b;
            const QRectF topOval(ox, y0 - 0.04 * D, ow, 0.12 * D);
            const QRectF bottomOval(ox, y0 + 0.92 * D, ow, 0.12 * D);
            BlurredLayer::paint(painter, topOval.united(bottomOval).adjusted(-5, -5, 5, 5), 6, [&](QPainter &q) {
                q.setBrush(Qt::NoBrush);
                q.setPen(QPen(alpha(ink, 0.22), 10));
                QPainterPath lower;
                lower.arcMoveTo(topOval, 0);
                lower.arcTo(topOval, 0, -180);
                q.drawPath(lower);
                q.setPen(QPen(alpha(ink, 0.18), 10));
                QPainterPath upper;
                upper.arcMoveTo(bottomOval, 180);
                upper.arcTo(bottomOval, 180, -180);
                q.drawPath(upper);
            });
            SeededRandom random(17);
            painter.setPen(Qt::NoPen);
            painter.setBrush(alpha(ink, 0.03));
            for (int i = 0; i < 600; ++i) {
                const double x = a + random.nextDouble() * b;
                const double y = y0 + random.nextDouble() * D;
                const double r = 0.2 + 1.2 * random.nextDouble();
                painter.drawEllipse(QPointF(x, y), r, r);
            }
            painter.setPen(QPen(alpha(ink, 0.09), 0.6));
            for (int i = 1; i <= 7; ++i)
                painter.drawLine(QPointF(a + 6, y0 + i * D / 8 + 1.5 * std::sin(0.9 * i)), QPointF(a + b - 6, y0 + i * D / 8));
            painter.setPen(QPen(alpha(ink, 0.28), 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(P);
        }
        rod(painter, g.leftRod, g.rodWidth, y0, D);
        rod(painter, g.rightRod, g.rodWidth, y0, D);
        painter.restore();
    }

private:
    ScrollPainter m_s;

    static QColor alpha(QColor c, double a)
    {
        c.setAlphaF(std::clamp(a, 0.0, 1.0));
        return c;
    }
    void rod(QPainter &painter, double x, double w, double y0, double D) const
    {
        if (w <= 0)
            return;
        const QColor &ink = m_s.ink, &wood = m_s.wood;
        QLinearGradient body(QPointF(x, 0), QPointF(x + w, 0));
        body.setColorAt(0, alpha(ink, 0.85));
        body.setColorAt(0.35, ScrollPainter::lightened(wood, 0.25));
        body.setColorAt(0.6, wood);
        body.setColorAt(1, alpha(ink, 0.70));
        QPainterPath bodyPath;
        bodyPath.addRoundedRect(QRectF(x, y0, w, D), 0.35 * w, 0.35 * w);
        painter.fillPath(bodyPath, body);
        painter.setPen(QPen(alpha(ink, 0.12), 0.8));
        for (int i = 0; i < 18; ++i) {
            const double s = 0.06 * w * std::sin(0.7 * i);
            painter.drawLine(QPointF(x + 0.1 * w + s, y0 + i * D / 18), QPointF(x + 0.9 * w - s, y0 + i * D / 18 + 0.5 * D / 18));
        }
        painter.setPen(Qt::NoPen);
        QLinearGradient highlight(QPointF(x + 0.22 * w, 0), QPointF(x + 0.42 * w, 0));
        highlight.setColorAt(0, alpha(Qt::white, 0.22));
        highlight.setColorAt(1, alpha(Qt::white, 0));
        QPainterPath hl;
        hl.addRoundedRect(QRectF(x + 0.22 * w, y0 + 0.08 * D, 0.18 * w, 0.75 * D), 0.1 * w, 0.1 * w);
        painter.fillPath(hl, highlight);
        knob(painter, QPointF(x + w / 2, y0), w);
        knob(painter, QPointF(x + w / 2, y0 + D), w);
    }
    void knob(QPainter &painter, QPointF c, double s) const
    {
        const double k = 0.68 * s;
        painter.setPen(Qt::NoPen);
        painter.setBrush(alpha(m_s.ink, 0.9));
        painter.drawEllipse(c, k, k);
        QRadialGradient g(QPointF(c.x() - 0.3 * k, c.y() - 0.3 * k), 1.2 * k);
        g.setColorAt(0, ScrollPainter::lightened(m_s.wood, 0.45));
        g.setColorAt(0.55, m_s.wood);
        g.setColorAt(1, m_s.ink);
        painter.setBrush(g);
        painter.drawEllipse(c, 0.88 * k, 0.88 * k);
        painter.setBrush(alpha(Qt::white, 0.35));
        painter.drawEllipse(QPointF(c.x() - 0.28 * k, c.y() - 0.28 * k), 0.22 * k, 0.22 * k);
    }
};

int differingPixels(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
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

// Every frame of the unroll (the scroll's own curve, a frame each 60th of a second), as the widget paints it,
// keeps the picture of the scroll painted whole with one-layer curl shadows: wide, at a phone's size, and short
// enough that the two curls' blurs meet. Closed and open, the pixels are the same. In between, the frame is laid
// down from pictures of the open scroll: the rods and the parchment's edges sit on whole pixels (up to half a
// pixel from where they belong, which moves their antialiased edges) and its inside is stretched (the grain,
// the lines, the curls and the shades resampled, the shades' first pixels at the edges a little darker on a
// narrow parchment). So a pixel counts as changed when a channel moves by more than 24, and at most 4 % of a
// frame's pixels may change (the worst frames: 1.4 % at 683 x 384, 2.1 % at 390 x 300, 3.7 % at 300 x 70, where
// the edges are most of the picture).
TEST(ScrollPainter, EveryUnrollFrameKeepsItsPicture)
{
    const ReferenceTolerance unrolling{24, 40000};
    for (const QSize size : {QSize(683, 384), QSize(390, 300), QSize(300, 70)}) {
        DecorativeScroll scroll(new QWidget, {}, QMarginsF(20, 20, 20, 20));
        scroll.resize(size);
        const int frames = 74, duration = scroll.controller()->duration();
        for (int i = 0; i < frames; ++i) {
            scroll.controller()->setCurrentTime(i * duration / (frames - 1));
            const ScrollPainter painter = scroll.painter();
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " p " << painter.progress);
            const QImage now = scroll.picture();
            QImage before(size, QImage::Format_ARGB32_Premultiplied);
            before.fill(Qt::transparent);
            paintAsOneJob(before, [&](QPainter &p) { OneLayerScroll(painter).paint(p, QSizeF(size)); });
            if (painter.progress == 0 || painter.progress == 1) {
                if (now != before)
                    FAIL() << differingPixels(now, before) << " pixels differ at rest";
                continue;
            }
            const ReferenceComparison c = compareWithReference(now, before, unrolling);
            if (!c.matches())
                FAIL() << c.changedPixels << " pixels changed, " << c.allowedPixels << " allowed";
        }
    }
}

// The unroll's first, middle and last frames, parchment and content window together, keep their kept pictures.
TEST(DecorativeScroll, UnrollFramesKeepTheirReferencePictures)
{
    auto *content = new QWidget;
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, QColor(0x2E, 0x7D, 0x32));
    content->setPalette(palette);
    content->setFixedHeight(300);
    DecorativeScroll scroll(content, {}, QMarginsF(20, 20, 20, 20));
    scroll.resize(683, 384);
    const int frames = 74, duration = scroll.controller()->duration();
    const auto timeOf = [&](int frame) { return frame * duration / (frames - 1); };
    // The curve overshoots and holds open for its second half: the middle of the unroll is the frame half open.
    int middle = 0;
    for (int frame = 0; frame < frames; ++frame) {
        scroll.controller()->setCurrentTime(timeOf(frame));
        if (scroll.progress() <= 0.5)
            middle = frame;
    }
    for (const auto &[frame, name] : {std::pair{0, "first"}, std::pair{middle, "middle"}, std::pair{frames - 1, "last"}}) {
        SCOPED_TRACE(name);
        scroll.controller()->setCurrentTime(timeOf(frame));
        // Over nothing: a grab would lay the application palette's window colour, which earlier tests set, under it.
        QImage frameImage(scroll.size(), QImage::Format_ARGB32_Premultiplied);
        frameImage.fill(Qt::transparent);
        scroll.render(&frameImage, QPoint(), QRegion(), QWidget::DrawChildren);
        expectMatchesReference(frameImage, QStringLiteral("scroll-unroll-%1-683").arg(QString::fromLatin1(name)));
    }
}

// Closed, the scroll paints its rods from a picture only as wide as they reach: the very pixels of the whole
// scroll's picture, at any size (odd widths put the rods on half pixels).
TEST(DecorativeScroll, ClosedScrollPaintsTheWholePicturesPixels)
{
    for (const QSize size : {QSize(683, 384), QSize(391, 301), QSize(60, 70)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        DecorativeScroll scroll(new QWidget, {}, QMarginsF(20, 20, 20, 20));
        scroll.resize(size);
        ASSERT_EQ(scroll.progress(), 0);
        QImage painted(size, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        scroll.render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
        const QImage whole = scroll.picture();
        if (painted != whole)
            FAIL() << differingPixels(painted, whole) << " pixels differ";
    }
}

// The pictures of the unroll are begun as the scroll is shown, for the size it has then and again for a new size,
// so its first moving frame finds them; the frame where it comes to rest shows the open scroll they hold, not a
// new paint of it; a scroll hidden within the delay keeps none.
TEST(DecorativeScroll, UnrollPicturesAreBegunOnShowAndHandedOverAtRest)
{
    QWidget host;
    auto *scroll = new DecorativeScroll(new QWidget, {}, QMarginsF(20, 20, 20, 20), 1200, &host);
    scroll->setGeometry(0, 0, 400, 300);
    EXPECT_EQ(scroll->unrollPictures(), nullptr); // not shown: nothing begun
    activateForTest(&host);
    const qreal ratio = scroll->devicePixelRatioF();
    ASSERT_NE(scroll->unrollPictures(), nullptr);
    EXPECT_TRUE(scroll->unrollPictures()->fits(QSize(400, 300), ratio));
    scroll->resize(500, 320);
    ASSERT_NE(scroll->unrollPictures(), nullptr);
    EXPECT_TRUE(scroll->unrollPictures()->fits(QSize(500, 320), ratio));
    scroll->picture(); // closed: the pictures being painted stay
    ASSERT_NE(scroll->unrollPictures(), nullptr);

    const ScrollPictures *kept = scroll->unrollPictures();
    int time = DecorativeScroll::startDelayMs;
    for (; scroll->progress() < 1; time += 16) {
        scroll->animation()->setCurrentTime(time);
        if (scroll->progress() < 1) {
            scroll->picture();
            ASSERT_EQ(scroll->unrollPictures(), kept) << "at " << time << " ms";
        }
    }
    const QImage open = kept->open();
    EXPECT_EQ(scroll->picture().cacheKey(), open.cacheKey());
    EXPECT_EQ(scroll->unrollPictures(), nullptr);

    auto *early = new DecorativeScroll(new QWidget, {}, QMarginsF(20, 20, 20, 20), 1200, &host);
    early->setGeometry(0, 0, 400, 300);
    early->show();
    early->animation()->setCurrentTime(100);
    early->hide();
    EXPECT_EQ(early->unrollPictures(), nullptr);
}

// A step of the unroll repaints only a strip of the scroll: everything the frame before and the frame after show
// lies inside it (the closed scroll on the first step, a frame painted over the last one's memory on the others).
TEST(DecorativeScroll, AStepOfTheUnrollRepaintsAllThatEitherFrameShows)
{
    const auto shownBounds = [](const QImage &image) {
        QRect bounds;
        for (int y = 0; y < image.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(row[x]) != 0)
                    bounds |= QRect(x, y, 1, 1);
        }
        return bounds;
    };
    for (const QSize size : {QSize(683, 384), QSize(390, 300), QSize(300, 70)}) {
        QWidget host;
        auto *scroll = new DecorativeScroll(new QWidget, {}, QMarginsF(20, 20, 20, 20), 1200, &host);
        scroll->setGeometry(QRect(QPoint(), size));
        activateForTest(&host);
        ASSERT_EQ(scroll->devicePixelRatioF(), 1);
        double before = scroll->progress();
        QRect shownBefore = shownBounds(scroll->picture());
        bool narrower = false;
        for (int time = DecorativeScroll::startDelayMs; before < 1; time += 16) {
            scroll->animation()->setCurrentTime(time);
            const double now = scroll->progress();
            if (now == before)
                continue;
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " from " << before << " to " << now);
            const QRect repainted = scroll->repaintedOnStep(before, now);
            const QRect shownNow = shownBounds(scroll->picture());
            EXPECT_TRUE(repainted.contains(shownBefore)) << "before: " << shownBefore.x() << ".." << shownBefore.right();
            EXPECT_TRUE(repainted.contains(shownNow)) << "now: " << shownNow.x() << ".." << shownNow.right();
            narrower |= repainted.width() < size.width() / 2;
            before = now;
            shownBefore = shownNow;
        }
        EXPECT_TRUE(narrower) << "the first steps repaint a strip, not the whole scroll";
    }
}

// Pictures dropped while their jobs paint leave those jobs to end on their own; pictures used at once paint
// what their jobs have not begun themselves. Either way a frame has the pixels of pictures painted in one go.
TEST(ScrollPictures, DroppedOrUsedAtOnceTheyPaintTheSameFrames)
{
    const ScrollPainter style{QColor::fromRgba(0xFFFDFBF7), QColor::fromRgba(0xFF8B5A2B), QColor::fromRgba(0xFF4A2F13), 0};
    for (int i = 0; i < 8; ++i)
        ScrollPictures dropped(style, QSize(390, 300), 1);
    const ScrollPictures settled(style, QSize(390, 300), 1);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(settled.isReady());
    const ScrollPictures atOnce(style, QSize(390, 300), 1);
    for (const double p : {0.1, 0.5, 0.93}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(atOnce.frame(p), settled.frame(p));
    }
    const ScrollPainter open{style.parchment, style.wood, style.ink, 1};
    EXPECT_EQ(atOnce.open(), open.picture(QSize(390, 300), 1));
}

// The widget lays a frame down straight where it paints, in bands of rows, at any screen scale: the very pixels
// of the frame picture painted in one go.
TEST(ScrollPictures, AFrameLaidDownStraightHasTheFramePicturesPixels)
{
    const ScrollPainter style{QColor::fromRgba(0xFFFDFBF7), QColor::fromRgba(0xFF8B5A2B), QColor::fromRgba(0xFF4A2F13), 0};
    for (const qreal ratio : {1.0, 1.25, 2.0}) {
        const ScrollPictures pictures(style, QSize(390, 300), ratio);
        for (const double p : {0.05, 0.5, 0.97}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << " p " << p);
            const QImage picture = pictures.frame(p);
            QImage straight(picture.size(), QImage::Format_ARGB32_Premultiplied);
            straight.setDevicePixelRatio(ratio);
            straight.fill(Qt::transparent);
            {
                QPainter painter(&straight);
                pictures.paintFrame(painter, p);
            }
            EXPECT_EQ(differingPixels(straight, picture), 0);
        }
    }
}

// While the content fades in, a step of the unroll moves no widget and repaints one rectangle around the strip
// and the content window before and after (a region of several would be painted span by span).
TEST(DecorativeScroll, AStepRepaintsOneRectangleAroundTheContentWindow)
{
    struct PaintRegions : QObject {
        QList<QRegion> regions;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                regions.append(static_cast<QPaintEvent *>(event)->region());
            return false;
        }
    } painted;
    QWidget host;
    host.resize(683, 384);
    auto *content = new QWidget;
    content->setFixedHeight(300);
    auto *scroll = new DecorativeScroll(content, {}, QMarginsF(42, 32, 42, 32), 1200, &host);
    scroll->setGeometry(host.rect());
    activateForTest(&host);
    scroll->installEventFilter(&painted);
    const QRect contentPlace(content->mapTo(scroll, QPoint()), content->size());
    int fadingSteps = 0;
    for (int time = DecorativeScroll::startDelayMs + 16; scroll->progress() < 1; time += 16) {
        scroll->animation()->setCurrentTime(time);
        const DecorativeScroll::Reveal r = scroll->reveal();
        painted.regions.clear();
        QCoreApplication::sendPostedEvents(&host, QEvent::UpdateRequest);
        if (r.opacity <= 0 || r.opacity >= 1)
            continue;
        ++fadingSteps;
        SCOPED_TRACE(testing::Message() << "at " << time << " ms");
        ASSERT_EQ(painted.regions.size(), 1);
        EXPECT_EQ(painted.regions.first().rectCount(), 1);
        // The window at its left padding, as wide as the reveal: all of it repainted.
        const QRect window(42, 32, int(r.fraction * (683 - 84)), 300);
        EXPECT_TRUE(painted.regions.first().boundingRect().contains(window.adjusted(0, 0, -1, 0)));
        EXPECT_EQ(QRect(content->mapTo(scroll, QPoint()), content->size()), contentPlace) << "the content moved";
    }
    EXPECT_GT(fadingSteps, 5);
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
    // So it tells the window not to paint what lies under it; a translucent colour lets that show.
    EXPECT_TRUE(sun.testAttribute(Qt::WA_OpaquePaintEvent));
    AnimatedSunburst::Settings seeThrough;
    seeThrough.deep.setAlphaF(0.5);
    EXPECT_FALSE(AnimatedSunburst(seeThrough).testAttribute(Qt::WA_OpaquePaintEvent));
}

// A frame is composed straight into the page a widget paints on: in its place on the page, and only where Qt lets
// it paint (an opaque widget over it keeps its pixels).
TEST(AnimatedSunburst, AFrameLandsInItsPlaceOnThePageAndOnlyWhereItShows)
{
    QWidget host;
    host.resize(360, 260);
    auto *sun = new AnimatedSunburst({}, &host);
    sun->setGeometry(37, 21, 300, 200);
    auto *cover = new QWidget(&host);
    cover->setGeometry(100, 60, 50, 40);
    cover->setAutoFillBackground(true);
    QPalette red = cover->palette();
    red.setColor(QPalette::Window, Qt::red);
    cover->setPalette(red);
    sun->animation()->setCurrentTime(4321);
    const QImage alone = sun->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage page = host.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int wrong = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QPoint at(x, y);
            if (cover->geometry().contains(at))
                wrong += page.pixel(at) != qRgb(255, 0, 0);
            else if (sun->geometry().contains(at))
                wrong += page.pixel(at) != alone.pixel(at - sun->pos());
        }
    EXPECT_EQ(wrong, 0);
}

namespace {
// A sunburst on a screen of the scale the test sets, as when its window moves from one screen to another:
// the size stays, the ratio of device pixels changes.
class SunburstOnScreen : public AnimatedSunburst {
public:
    qreal ratio = 1;

    QImage frame()
    {
        QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter p(&image);
        paintFrame(p);
        return image;
    }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        if (m == PdmDevicePixelRatio)
            return int(ratio);
        if (m == PdmDevicePixelRatioScaled)
            return int(ratio * devicePixelRatioFScale());
        return AnimatedSunburst::metric(m);
    }
};
} // namespace

TEST(AnimatedSunburst, AWindowMovedToAnotherScreenScaleGetsThatScalesPicture)
{
    for (const auto &[from, to] : {std::pair{1.0, 2.0}, std::pair{2.0, 1.0}}) {
        SCOPED_TRACE(testing::Message() << from << " to " << to);
        SunburstOnScreen moved, fresh;
        for (SunburstOnScreen *sun : {&moved, &fresh}) {
            sun->resize(400, 300);
            sun->animation()->setCurrentTime(4321);
        }
        moved.ratio = from;
        moved.frame();
        moved.ratio = to;
        fresh.ratio = to;
        const QImage seen = moved.frame(), expected = fresh.frame();
        if (seen != expected)
            FAIL() << differingPixels(seen, expected) << " of " << seen.width() * seen.height() << " pixels differ";
    }
}

// Both glows are round about the middle of the bottom edge, so a frame reads half of each and the other half
// mirrored: at even and odd widths, at both screen scales. A glow that stops being an exact mirror image of
// itself would still paint right but read twice the memory a frame.
TEST(AnimatedSunburst, AFrameReadsHalfOfEachGlowMirrored)
{
    for (const auto &[size, ratio] : {std::pair{QSize(1366, 768), 1.0}, std::pair{QSize(1093, 680), 1.0},
                                      std::pair{QSize(401, 233), 1.0}, std::pair{QSize(401, 233), 2.0}}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " at " << ratio);
        SunburstOnScreen sun;
        sun.ratio = ratio;
        sun.resize(size);
        sun.animation()->setCurrentTime(4321);
        sun.frame();
        EXPECT_TRUE(sun.readsMirroredHalf());
    }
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

// A run of any length is copied whole, forwards or mirrored, and not a pixel beside it is touched.
TEST(PixelRuns, CopyEveryPixelOfTheRunAndNoneBeside)
{
    std::vector<QRgb> source(80);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = QRgb(0xFF000000u | uint(i + 1));
    constexpr QRgb untouched = 0x12345678;
    for (int n = 1; n <= 70; ++n) {
        SCOPED_TRACE(n);
        std::vector<QRgb> forwards(size_t(n) + 2, untouched), mirrored(size_t(n) + 2, untouched);
        copyPixelRun(forwards.data() + 1, source.data() + 3, n);
        copyPixelRunReversed(mirrored.data() + 1, source.data() + 75, n);
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(forwards[size_t(i) + 1], source[size_t(3 + i)]) << i;
            ASSERT_EQ(mirrored[size_t(i) + 1], source[size_t(75 - i)]) << i;
        }
        EXPECT_EQ(forwards.front(), untouched);
        EXPECT_EQ(forwards.back(), untouched);
        EXPECT_EQ(mirrored.front(), untouched);
        EXPECT_EQ(mirrored.back(), untouched);
    }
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

// A frame composed from the kept pictures has the pixels of the fan blended over a copy of what lies under it and
// then what lies over it drawn on top by the painter, onto an opaque page of either kind, for rays apart and rays
// that meet (the centre inside the picture, few wide rays): an edge pixel may round two shades apart, no more.
TEST(RayFanLayers, ComposeEqualsBlendingTheFanThenDrawingWhatLiesOver)
{
    struct Case {
        QSize size;
        QPointF centre;
        int slotCount;
        bool mirrored; // the pictures made mirror images about their middle: the layers keep half of each
    };
    const Case cases[] = {
        {{401, 233}, {200.5, 233}, 40, true},
        {{400, 233}, {200, 233}, 40, true},
        {{320, 180}, {131.25, 97.5}, 40, false},
        {{160, 120}, {80, 120}, 4, false},
        {{97, 61}, {-20, 30}, 9, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " slots " << c.slotCount);
        QImage under(c.size, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&under);
            QRadialGradient g(c.centre, c.size.width());
            g.setColorAt(0, QColor::fromRgba(0xFF008DFF));
            g.setColorAt(1, QColor::fromRgba(0xFF0037FF));
            p.fillRect(under.rect(), g);
        }
        QImage over(c.size, QImage::Format_ARGB32_Premultiplied);
        over.fill(Qt::transparent);
        {
            QPainter p(&over);
            p.setRenderHint(QPainter::Antialiasing);
            QRadialGradient g(c.centre, 0.7 * c.size.width());
            g.setColorAt(0, QColor(255, 255, 255, 230));
            g.setColorAt(0.25, QColor(0, 198, 255, 178));
            g.setColorAt(1, QColor(0, 198, 255, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(c.centre, 0.7 * c.size.width(), 0.7 * c.size.width());
        }
        if (c.mirrored) {
            mirrorLeftHalf(under);
            mirrorLeftHalf(over);
        }
        QColor ray = QColor::fromRgba(0xFF00C6FF);
        ray.setAlphaF(0.15);
        const RayFanLayers layers(under, over, ray);
        // Mirror images are read half mirrored; pictures centred elsewhere are read whole.
        if (c.mirrored) {
            EXPECT_TRUE(layers.readsMirrored());
        } else if (c.centre.x() != c.size.width() / 2.0) {
            EXPECT_FALSE(layers.readsMirrored());
        }
        QImage frame;
        for (const QImage::Format page : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
            for (const double turn : {0.0, 0.0123, 0.7, 2.5, 4.1}) {
                SCOPED_TRACE(turn);
                QImage rays = under.copy();
                blendRayFan(rays, c.centre, turn, c.slotCount, ray);
                QImage expected(c.size, page);
                expected.fill(Qt::black);
                {
                    QPainter p(&expected);
                    p.drawImage(0, 0, rays);
                    p.drawImage(0, 0, over);
                }
                layers.compose(frame, c.centre, turn, c.slotCount);
                QImage actual(c.size, page);
                actual.fill(Qt::red);
                {
                    QPainter p(&actual);
                    p.drawImage(0, 0, frame);
                }
                const ReferenceComparison c =
                    compareWithReference(actual, expected, {.channelTolerance = 2, .changedPerMillion = 0});
                EXPECT_TRUE(c.matches()) << c.changedPixels << " pixels differ by more than two shades";
            }
    }
}

namespace {
// The blur as its definition reads: three boxes whose widths follow sigma, each averaged by a plain division
// over the pixels within its radius along a row, then down a column, the edge pixels repeated outwards.
QImage blurredByDefinition(QImage image, double sigma)
{
    const int n = 3;
    int wl = int(std::floor(std::sqrt(12 * sigma * sigma / n + 1)));
    if (wl % 2 == 0)
        --wl;
    const int m = int(std::lround((12 * sigma * sigma - n * wl * wl - 4 * n * wl - 3 * n) / (-4.0 * wl - 4)));
    const int w = image.width(), h = image.height();
    for (int box = 0; box < n; ++box) {
        const int radius = ((box < m ? wl : wl + 2) - 1) / 2;
        for (const bool alongRows : {true, false}) {
            QImage out = image;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    int sum[4] = {};
                    for (int k = -radius; k <= radius; ++k) {
                        const QRgb p = alongRows ? image.pixel(std::clamp(x + k, 0, w - 1), y)
                                                 : image.pixel(x, std::clamp(y + k, 0, h - 1));
                        sum[0] += qAlpha(p), sum[1] += qRed(p), sum[2] += qGreen(p), sum[3] += qBlue(p);
                    }
                    const int window = 2 * radius + 1;
                    out.setPixel(x, y, qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window));
                }
            image = out;
        }
    }
    return image;
}
} // namespace

// The running sums of the blur give the pixels of its definition, on noise and on a sharp shape, in pictures
// wider and narrower than its boxes.
TEST(GaussianBlur, EqualsThreeBoxesOfPlainAverages)
{
    SeededRandom random(7);
    for (const QSize size : {QSize(61, 37), QSize(5, 40), QSize(1, 9)})
        for (const double sigma : {1.0, 3.3, 10.0, 24.0}) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " sigma " << sigma);
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    const int a = x > size.width() / 3 && y < size.height() / 2 ? 255 : int(random.nextInt(256));
                    image.setPixel(x, y, qRgba(int(random.nextInt(a + 1)), int(random.nextInt(a + 1)),
                                               int(random.nextInt(a + 1)), a));
                }
            const QImage expected = blurredByDefinition(image, sigma);
            GaussianBlur::apply(image, sigma);
            EXPECT_EQ(differingPixels(image, expected), 0);
        }
}

// The reach a blur reports holds: past it every pixel stays transparent (painters blur only the box around their
// ink grown by it), and for a small blur it is exactly as far as a bright ink spreads.
TEST(GaussianBlur, ColourGoesNoFartherThanItsReach)
{
    for (const double sigma : {0.2, 0.8, 1.0, 2.0, 3.3, 10.0}) {
        SCOPED_TRACE(sigma);
        const int reach = GaussianBlur::reach(sigma);
        const int side = 2 * reach + 41;
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        const QRect ink(side / 2 - 10, side / 2 - 10, 21, 21);
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x)
                image.setPixel(x, y, 0xFFFFFFFF);
        GaussianBlur::apply(image, sigma);
        QRect coloured;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (qAlpha(image.pixel(x, y)) != 0)
                    coloured |= QRect(x, y, 1, 1);
        const QRect reached = ink.adjusted(-reach, -reach, reach, reach);
        EXPECT_TRUE(reached.contains(coloured));
        // A wide blur's last shades round to nothing; a small one carries the ink all the way.
        if (sigma <= 2) {
            EXPECT_EQ(coloured, reached);
        }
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
