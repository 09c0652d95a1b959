/*
 * Tests the game screen's decor widgets against fixed numbers: the collapsing header's extents,
 * progress and back navigation, the arc clip paths at sample points, the floating emoji's single
 * rise and fade, the online indicator's colour and name, shared-element flights between tagged
 * widgets, and disjointRects. The flight tests share two helpers. tagGameCard places a tagged card
 * on the first page and capture records the tagged rectangles. flyToHeader then pushes a page with
 * a header under the same tag and starts flights from those rectangles. Animations are driven by
 * setting their current time directly, so each check reads one chosen frame.
 */
#include "app/core/theme/app_motion.h"
#include "app/shared/widgets/animations/shared_element.h"
#include "app/shared/widgets/animations/shared_element_flight.h"
#include "app/shared/widgets/clippers/arc_clippers.h"
#include "app/shared/widgets/game/disjoint_rects.h"
#include "app/shared/widgets/game/floating_emoji_gesture_widget.h"
#include "app/shared/widgets/game/game_rule_item.h"
#include "app/shared/widgets/game/game_sliver_header_delegate.h"
#include "app/shared/widgets/game/online_status_indicator.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "tests/widgets/root_fixture.h"

#include <QPainter>
#include <QRegion>
#include <QVariantAnimation>

#include <gtest/gtest.h>

TEST(GameSliverHeader, ExtentsAndProgress)
{
    // With 0.4 and no tablet layout, the header is 221 tall when full and 85 when fully shrunk, a
    // range of 136. With 0 and the tablet layout it is 260 when full.
    EXPECT_DOUBLE_EQ(GameSliverHeaderDelegate::maxExtent(0.4, false), 221);
    EXPECT_DOUBLE_EQ(GameSliverHeaderDelegate::minExtent(0.4, false), 85);
    EXPECT_DOUBLE_EQ(GameSliverHeaderDelegate::maxExtent(0, true), 260);
    const QColor bg = Qt::yellow, edge = Qt::darkYellow, page = Qt::white;
    // Progress t is exactly 1 at a shrink offset of 136, which is 221 minus 85, and is below 1 one
    // unit earlier. This matches t being the offset over the range between the two extents.
    EXPECT_DOUBLE_EQ(GameSliverHeaderDelegate::valuesAt(136, 0.4, false, bg, edge, page).t, 1);
    EXPECT_LT(GameSliverHeaderDelegate::valuesAt(135, 0.4, false, bg, edge, page).t, 1);
    // Each row pairs the layout flag with the corner radius and title size expected halfway
    // through the shrink. The tablet row keeps 32 for both, and the phone row gives 16 and 23.
    struct Row {
        bool tablet;
        double radius, size;
    } rows[] = {{true, 32, 32}, {false, 16, 23}};
    for (const Row &r : rows) {
        const double E = GameSliverHeaderDelegate::maxExtent(0.4, r.tablet), C = GameSliverHeaderDelegate::minExtent(0.4, r.tablet);
        // Halfway for the phone is (221 - 85) / 2 = 68. There t must be 0.5 and the fade must
        // still be 0.
        const auto v = GameSliverHeaderDelegate::valuesAt((E - C) / 2, 0.4, r.tablet, bg, edge, page);
        EXPECT_DOUBLE_EQ(v.t, 0.5);
        EXPECT_DOUBLE_EQ(v.fade, 0);
        EXPECT_DOUBLE_EQ(v.radius, r.radius);
        EXPECT_DOUBLE_EQ(v.titleSize, r.size);
        EXPECT_NEAR(v.pictureTop, 62.4, 1e-9); // the inset taken exactly in the rows
    }
}

TEST(GameSliverHeader, BackOnAFirstPageGoesHome)
{
    RootFixture root;
    QStringList went;
    GameSliverHeaderDelegate::Config c;
    c.tag = QStringLiteral("game_card_ZUNO");
    c.title = QStringLiteral("ZUNO");
    c.chipLabel = QStringLiteral("Level 3");
    // Records each route passed to go, so the test can tell navigating by route apart from
    // popping.
    c.navigation.go = [&](const QString &l) { went << l; };
    auto *header = new GameSliverHeaderDelegate(c, root.page);
    // On the root page there is nothing to pop, so back sends the route "/" through go.
    header->back();
    EXPECT_EQ(went, QStringList{QStringLiteral("/")});
    // With a page to pop, back pops.
    auto *page = new ScaledBox;
    auto *second = new GameSliverHeaderDelegate(c, page);
    root.navigator->push(page);
    // On a pushed page the back button pops it, leaving one route, and go is not called again, so
    // went still holds one entry.
    second->backButton()->activate();
    EXPECT_EQ(root.navigator->routeCount(), 1);
    EXPECT_EQ(went.size(), 1);
    // The header registers the Config tag as its shared-element tag, which is what a flight
    // matches on.
    EXPECT_EQ(SharedElement::tagOf(header), QStringLiteral("game_card_ZUNO"));
    // The header follows the scroll offset.
    header->setShrinkOffset(50);
    // The live extent starts at 220 and shrinks one for one with the offset, so 50 gives 170. A
    // large offset such as 500 stops at the minimum of 84.
    EXPECT_DOUBLE_EQ(header->extent(), 220 - 50);
    header->setShrinkOffset(500);
    EXPECT_DOUBLE_EQ(header->extent(), 84);
}

TEST(ArcClippers, SamplePoints)
{
    // On a 300x200 size the path's lower edge lies between y 179 and 181 at the centre and between
    // 159 and 162 near the left side, so the edge bows downward in the middle.
    const QPainterPath bottom = BottomArcClipper::clip(QSizeF(300, 200));
    EXPECT_TRUE(bottom.contains(QPointF(150, 179)));
    EXPECT_FALSE(bottom.contains(QPointF(150, 181)));
    EXPECT_TRUE(bottom.contains(QPointF(1, 159)));
    EXPECT_FALSE(bottom.contains(QPointF(1, 162)));
    // The right arc is the same shape turned: its edge lies between x 179 and 181 at mid-height
    // and before x 162 at the top.
    const QPainterPath right = RightArcClipper::clip(QSizeF(200, 300));
    EXPECT_TRUE(right.contains(QPointF(179, 150)));
    EXPECT_FALSE(right.contains(QPointF(181, 150)));
    EXPECT_FALSE(right.contains(QPointF(162, 1)));
}

TEST(FloatingEmoji, RisesAndFadesOnce)
{
    QWidget host;
    // Anchored bottom-left in a 400x300 box, the emoji starts 32 units from both the left and the
    // bottom edge.
    auto *emoji = new FloatingEmojiGestureWidget(QString::fromUtf8("\xF0\x9F\x91\x8B"), Qt::AlignBottom | Qt::AlignLeft, &host);
    emoji->setGeometry(0, 0, 400, 300);
    activateForTest(&host);
    const QRectF start = emoji->emojiRect();
    EXPECT_NEAR(start.left(), 32, 0.5);
    EXPECT_NEAR(start.bottom(), 300 - 32, 0.5);
    EXPECT_DOUBLE_EQ(emoji->opacity(), 1);
    // At 1000 ms the emoji has risen but is still fully opaque. By 1500 ms it is transparent and
    // has risen 0.6 of its own height, so all the fading happens in the last part of the run.
    emoji->animation()->setCurrentTime(1000);
    EXPECT_DOUBLE_EQ(emoji->opacity(), 1);
    EXPECT_LT(emoji->emojiRect().top(), start.top());
    emoji->animation()->setCurrentTime(1500);
    EXPECT_DOUBLE_EQ(emoji->opacity(), 0);
    EXPECT_NEAR(start.top() - emoji->emojiRect().top(), 0.6 * start.height(), 0.5);
    // A stopped animation with one loop means the gesture plays once and does not repeat.
    EXPECT_EQ(emoji->animation()->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(emoji->animation()->loopCount(), 1);
}

TEST(OnlineStatusIndicator, WordAndColour)
{
    // setOnline changes the colour and the accessible name together, so the name always reports
    // the state the colour shows.
    OnlineStatusIndicator on(true);
    EXPECT_EQ(on.color(), QColor::fromRgba(0xFF10B981));
    EXPECT_EQ(on.accessibleName(), QStringLiteral("Online"));
    on.setOnline(false);
    EXPECT_EQ(on.color(), QColor::fromRgba(0xFFF44336));
    EXPECT_EQ(on.accessibleName(), QStringLiteral("Offline"));
}

// A shown card on `page` tagged as the Zuno game card, the element a flight starts from.
static QWidget *tagGameCard(QWidget *page)
{
    auto *card = new QWidget(page);
    card->setGeometry(40, 300, 200, 120);
    card->show();
    SharedElement::setTag(card, QStringLiteral("game_card_ZUNO"));
    return card;
}

// Pushes a page holding `header`, tagged as the Zuno game card, and starts the flights from the cards captured
// in `before` to it.
static QList<SharedElementFlight *> flyToHeader(RootFixture &root, const QHash<QString, QRect> &before, QWidget *header)
{
    auto *next = new ScaledBox;
    header->setParent(next);
    // The header gets a 1366 x 220 rectangle, so the flight's end rectangle is that size mapped
    // into the navigator.
    header->setGeometry(0, 0, 1366, 220);
    SharedElement::setTag(header, QStringLiteral("game_card_ZUNO"));
    root.navigator->push(next);
    // Letting the pushed page process its events first means flyBetween reads the header at its
    // settled position.
    QCoreApplication::processEvents();
    return SharedElementFlight::flyBetween(root.navigator, before, next);
}

TEST(SharedElementFlight, FliesBetweenTheRectanglesAndLeavesNothing)
{
    RootFixture root;
    QWidget *card = tagGameCard(root.page);
    // capture records each tagged widget's rectangle in navigator coordinates, keyed by its tag.
    // The flight's start rectangle comes from this hash.
    const QHash<QString, QRect> before = SharedElementFlight::capture(root.page, root.navigator);
    auto *header = new QWidget;
    const QList<SharedElementFlight *> flights = flyToHeader(root, before, header);
    ASSERT_EQ(flights.size(), 1);
    QPointer<SharedElementFlight> flight = flights.first();
    EXPECT_EQ(flight->rectAt(0).toRect(), card->geometry().translated(root.page->mapTo(root.navigator, QPoint())));
    EXPECT_EQ(flight->rectAt(1).toRect(), QRect(header->mapTo(root.navigator, QPoint()), header->size()));
    // The corner radius runs from 24 at the start of the flight to 32 at the end.
    EXPECT_DOUBLE_EQ(SharedElementFlight::radiusAt(0), 24);
    EXPECT_DOUBLE_EQ(SharedElementFlight::radiusAt(1), 32);
    EXPECT_TRUE(header->graphicsEffect()); // hidden in place while flying
    // Jumping to the end finishes the flight, and the flight deletes itself later. Deferred
    // deletes are flushed so the checks can see the QPointer null, the header's effect removed and
    // no flight left in the navigator.
    flight->animation()->setCurrentTime(flight->animation()->duration());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(flight.isNull());
    EXPECT_EQ(header->graphicsEffect(), nullptr);
    EXPECT_TRUE(root.navigator->findChildren<SharedElementFlight *>().isEmpty());
}

// The flying picture keeps the shape of what it shows: a header with a square mark at its top centre shows
// a square mid-flight, though the moving rectangle has another shape than the header.
TEST(SharedElementFlight, AMidFlightFrameKeepsThePicturesShape)
{
    // Paints white with a 100x100 black square 20 units from the top at the horizontal centre, so
    // the square can be found in a grabbed frame.
    class MarkedHeader : public QWidget {
    public:
        using QWidget::QWidget;
        QRect mark() const { return QRect(width() / 2 - 50, 20, 100, 100); }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.fillRect(rect(), Qt::white);
            p.fillRect(mark(), Qt::black);
        }
    };
    RootFixture root;
    tagGameCard(root.page);
    const QHash<QString, QRect> before = SharedElementFlight::capture(root.page, root.navigator);
    auto *header = new MarkedHeader;
    const QList<SharedElementFlight *> flights = flyToHeader(root, before, header);
    ASSERT_EQ(flights.size(), 1);
    SharedElementFlight *flight = flights.first();
    // Half the duration only bounds the progress between 0.2 and 0.8; it does not have to be
    // exactly 0.5.
    flight->animation()->setCurrentTime(flight->animation()->duration() / 2);
    const double t = flight->progress();
    ASSERT_GT(t, 0.2);
    ASSERT_LT(t, 0.8);
    const QRectF moving = flight->rectAt(t);
    // The moving rectangle must still be narrower than the header by more than the mark's width.
    // Otherwise a picture stretched to fit the rectangle could not be told apart from one drawn at
    // the header's size.
    ASSERT_LT(moving.width(), header->width() - 100) << "the rectangle is still on its way";

    // Gathers the bounding box of dark, opaque pixels (alpha above 200, grey below 60), which is
    // where the black mark lands.
    const QImage frame = flight->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QRect dark;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb c = frame.pixel(x, y);
            if (qAlpha(c) > 200 && qGray(c) < 60)
                dark |= QRect(x, y, 1, 1);
        }
    // Saved as grabbed: a settled picture would land the flight.
    EXPECT_TRUE(frame.save(screenFile(QStringLiteral("shared-element-flight"), QStringLiteral("mid-flight"), *flight)));
    ASSERT_FALSE(dark.isEmpty());
    // Pixel sizes are divided by the frame's device pixel ratio to get widget units. At ratio 2, a
    // box 200 pixels wide is 100 units.
    const double dpr = frame.devicePixelRatio();
    const QSizeF drawn = QSizeF(dark.size()) / dpr;
    // An aspect within 0.03 of 1 and a width within 2 units of 100 together show the mark is drawn
    // at its own size, not stretched to the rectangle.
    EXPECT_NEAR(drawn.width() / drawn.height(), double(header->mark().width()) / header->mark().height(), 0.03)
        << drawn.width() << " x " << drawn.height();
    EXPECT_NEAR(drawn.width(), header->mark().width(), 2) << "drawn at the header's own size";
    // Top-centred in the moving rectangle.
    EXPECT_NEAR(dark.center().x() / dpr, moving.center().x(), 2);
    // The mark's top must sit 20 units below the moving rectangle's top.
    EXPECT_NEAR(dark.top() / dpr, moving.top() + header->mark().top(), 2);
    // Runs the flight to its end before the fixture is torn down.
    flight->animation()->setCurrentTime(flight->animation()->duration());
}

TEST(SharedElementFlight, InstantAnimationsLeaveTheElementInItsNewPlace)
{
    RootFixture root;
    tagGameCard(root.page);
    const QHash<QString, QRect> before = SharedElementFlight::capture(root.page, root.navigator);
    auto *next = new ScaledBox;
    auto *header = new QWidget(next);
    SharedElement::setTag(header, QStringLiteral("game_card_ZUNO"));
    root.navigator->push(next);
    // Instant animations are on only around flyBetween. No flight is made and the header gets no
    // graphics effect, so it simply shows in its new place.
    AppMotion::setAnimationsInstant(true);
    const QList<SharedElementFlight *> flights = SharedElementFlight::flyBetween(root.navigator, before, next);
    AppMotion::setAnimationsInstant(false);
    EXPECT_TRUE(flights.isEmpty());
    EXPECT_EQ(header->graphicsEffect(), nullptr) << "nothing hides the header";
}

// The pieces a game view draws its world in: together they cover exactly what the rectangles cover, no pixel
// twice (it would be blended twice), and a rectangle apart from the others stays one piece.
TEST(DisjointRects, CoverTheSamePixelsOnceAndKeepLoneRectanglesWhole)
{
    // The cases are: empty, two apart, overlapping with one nested, one inside another, the same
    // with a lone rectangle added, and a cross with an empty rectangle and a side overlap.
    const QList<QList<QRect>> cases = {
        {},
        {QRect(0, 0, 10, 10), QRect(20, 0, 10, 10)},
        {QRect(0, 0, 10, 10), QRect(5, 5, 10, 10), QRect(2, 2, 3, 3)},
        {QRect(0, 0, 30, 30), QRect(10, 10, 5, 5)},
        {QRect(10, 10, 5, 5), QRect(0, 0, 30, 30), QRect(0, 40, 8, 8)},
        {QRect(0, 0, 10, 4), QRect(3, -2, 4, 10), QRect(), QRect(8, 2, 6, 6)},
    };
    for (const QList<QRect> &rects : cases) {
        SCOPED_TRACE(testing::Message() << rects.size() << " rectangles");
        const QList<QRect> pieces = disjointRects(rects);
        QRegion covered, union_;
        qsizetype area = 0;
        for (const QRect &piece : pieces) {
            EXPECT_FALSE(piece.isEmpty());
            covered |= piece;
            area += qsizetype(piece.width()) * piece.height();
        }
        for (const QRect &rect : rects)
            union_ |= rect;
        // Equal regions show the pieces cover exactly the union. The area check below then rules
        // out overlap, since any shared pixel would make the summed area larger than the union's.
        EXPECT_EQ(covered, union_);
        qsizetype unionArea = 0;
        // Iterating a QRegion yields non-overlapping rectangles, so their summed area is the
        // union's true area.
        for (const QRect &r : union_)
            unionArea += qsizetype(r.width()) * r.height();
        EXPECT_EQ(area, unionArea); // no pixel in two pieces
    }
    const QRect lone(0, 40, 8, 8);
    // The rectangle that touches no other must come back as one whole piece, not split.
    EXPECT_TRUE(disjointRects({QRect(10, 10, 5, 5), QRect(0, 0, 30, 30), lone}).contains(lone));
}
