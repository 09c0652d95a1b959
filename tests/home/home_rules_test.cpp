/*
 * Tests pure home and ranking rules without opening windows. It covers the streak week strip under
 * pinned time zones, the streak card model, the home greeting and badge texts, the card tilt
 * transform compared with a projection worked by hand, and the podium's geometry, scaling and
 * painted pixels. The helpers build local times from ISO text and flatten a week into short
 * strings, so each case compares readable lists.
 */
#include "app/features/home/domain/services/card_tilt.h"
#include "app/features/home/domain/services/home_texts.h"
#include "app/features/home/domain/services/streak_card_model.h"
#include "app/features/home/domain/services/streak_week.h"
#include "app/features/ranking/domain/services/podium_geometry.h"
#include "app/features/ranking/presentation/widgets/podium_3d.h"
#include "tests/support/log_capture.h"
#include "tests/support/pinned_zone.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds a local QDateTime from an ISO date and a time, 09:00 by default.
QDateTime at(const char *date, const char *time = "09:00")
{
    return QDateTime(QDate::fromString(QString::fromLatin1(date), Qt::ISODate), QTime::fromString(QString::fromLatin1(time)));
}

// "Mo 2 T" per day: label, day of month, then P played, T today, F future.
QStringList describe(const QList<StreakWeekDay> &week)
{
    // Days with no flags keep a trailing space, for example "Tu 3 ", which is why several expected
    // strings end in a space.
    QStringList out;
    for (const StreakWeekDay &d : week)
        out << QStringLiteral("%1 %2 %3%4%5").arg(d.label, d.dayNumber, d.played ? "P" : "", d.isToday ? "T" : "", d.isFuture ? "F" : "");
    return out;
}

} // namespace

// Sunday's played "2026-03-01" falls in the previous week, so Monday's case shows no P. Today is
// never marked P even when played ("Su 8 T"). A played day after today gets both marks, "PF".
TEST(StreakWeek, CalendarDaysOfTheCurrentWeek)
{
    struct Case {
        const char *name;
        const char *zone;
        QDateTime now;
        QStringList played;
        QStringList expected;
    };
    const QList<Case> cases{
        {"a Monday starts with today", "UTC", at("2026-03-02"), {"2026-03-01"},
         {"Mo 2 T", "Tu 3 F", "We 4 F", "Th 5 F", "Fr 6 F", "Sa 7 F", "Su 8 F"}},
        {"a Sunday ends with today, nothing in the future", "UTC", at("2026-03-08"), {"2026-03-02", "2026-03-08"},
         {"Mo 2 P", "Tu 3 ", "We 4 ", "Th 5 ", "Fr 6 ", "Sa 7 ", "Su 8 T"}},
        {"mid-week: today is never ticked", "UTC", at("2026-03-04"), {"2026-03-03", "2026-03-04"},
         {"Mo 2 ", "Tu 3 P", "We 4 T", "Th 5 F", "Fr 6 F", "Sa 7 F", "Su 8 F"}},
        // Summer time ends that night: stepping 24 hours from Monday would skip Monday or show Sunday twice.
        {"late on the day summer time ends", "Europe/Berlin", at("2024-10-27", "23:30"), {},
         {"Mo 21 ", "Tu 22 ", "We 23 ", "Th 24 ", "Fr 25 ", "Sa 26 ", "Su 27 T"}},
        {"a later day already ticked (clock changed)", "UTC", at("2026-03-04"), {"2026-03-06"},
         {"Mo 2 ", "Tu 3 ", "We 4 T", "Th 5 F", "Fr 6 PF", "Sa 7 F", "Su 8 F"}},
    };
    for (const Case &c : cases) {
        // Pins the process's local zone for this case.
        PinnedZone zone(c.zone);
        // c.now was built before the zone was pinned, so it is rebuilt from its date and time
        // after pinning.
        const QDateTime now(c.now.date(), c.now.time()); // local time of the pinned zone
        EXPECT_EQ(describe(streakWeek(now, c.played)), c.expected) << c.name;
    }
}

TEST(StreakWeek, CardModelComputesTheStreakAndSurvivesUnreadableDates)
{
    // Only playedDates feeds the model; the stored counter is ignored.
    DailyStreakData row;
    row.currentStreak = 9; // stored counter: never shown
    row.playedDates = QStringLiteral(R"(["2026-03-03","2026-03-04"])");
    const StreakCardModel model = streakCardModel(AsyncValue<DailyStreakData>::data(row), at("2026-03-04"));
    // 3 and 4 March are consecutive and end today, so the streak is 2, and week[1] (Tuesday the
    // 3rd) is ticked.
    EXPECT_EQ(model.streak, 2);
    EXPECT_TRUE(model.week[1].played);

    LogCapture::clear();
    // One non-string element makes the whole list unreadable. The streak drops to 0 and a log line
    // is written, instead of keeping the one readable date.
    row.playedDates = QStringLiteral(R"(["2026-03-04", 5])");
    const StreakCardModel broken = streakCardModel(AsyncValue<DailyStreakData>::data(row), at("2026-03-04"));
    EXPECT_EQ(broken.streak, 0);
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("Streak card: unreadable played dates")));

    EXPECT_EQ(streakCardModel(AsyncValue<DailyStreakData>::loading(), at("2026-03-04")).streak, 0) << "no row yet: no dates";
}

TEST(HomeTexts, GreetingBadgeAndPupilBar)
{
    // firstName takes the first word of the display name and falls back to "Ninja" when there is
    // no name or no user.
    AuthUser two;
    two.displayName = QStringLiteral("Ada Lovelace");
    AuthUser noName;
    const QList<std::pair<std::optional<AuthUser>, QString>> names{
        {two, "Ada"}, {noName, "Ninja"}, {std::nullopt, "Ninja"}};
    for (const auto &[user, expected] : names)
        EXPECT_EQ(HomeTexts::firstName(user), expected);

    // No badge at zero, the bare label for one, and the count prefixed for more than one.
    const QList<std::pair<int, QString>> badges{{0, ""}, {1, "LIVE NOW"}, {3, "3 LIVE NOW"}};
    for (const auto &[count, expected] : badges)
        EXPECT_EQ(HomeTexts::liveBadge(count), expected) << count;

    EXPECT_EQ(HomeTexts::pupilBarLabel(QStringLiteral("Mia")), QStringLiteral("Signed in as Mia"));
    // A name that is only spaces counts as no name.
    EXPECT_EQ(HomeTexts::pupilBarLabel(QStringLiteral("   ")), QStringLiteral("Signed in"));
    EXPECT_EQ(HomeTexts::pupilBarLabel(std::nullopt), QStringLiteral("Signed in"));

    // Shown only when all three hold.
    for (int bits = 0; bits < 8; ++bits) {
        // bits runs through all eight combinations of the three flags, and only 7 has all three
        // set.
        const bool desktop = bits & 1, workstation = bits & 2, pupil = bits & 4;
        EXPECT_EQ(HomeTexts::pupilBarVisible(desktop, workstation, pupil), bits == 7) << bits;
    }
}

TEST(CardTilt, FullyLiftedCornersMatchTheHandComputedProjection)
{
    // By hand: turn about y, then about x, grow 5 % in the plane, move up 20, divide by w = 1 + 0.002 z.
    auto expected = [](QPointF p) {
        // The angles are in radians: 0.15 about y, then -0.15 about x.
        const double a = 0.15, b = -0.15;
        const double x1 = p.x() * std::cos(a), y1 = p.y(), z1 = -p.x() * std::sin(a);
        const double y2 = y1 * std::cos(b) - z1 * std::sin(b), z2 = y1 * std::sin(b) + z1 * std::cos(b);
        const double x3 = x1 * 1.05, y3 = y2 * 1.05 - 20;
        const double w = 1 + 0.002 * z2;
        return QPointF(x3 / w, y3 / w);
    };
    // Full lift is compared at the four corners of a 240 by 190 card, within 0.01.
    const QTransform t = CardTilt::transform(1);
    for (const QPointF corner : {QPointF(0, 0), QPointF(240, 0), QPointF(0, 190), QPointF(240, 190)}) {
        const QPointF got = t.map(corner);
        const QPointF want = expected(corner);
        EXPECT_NEAR(got.x(), want.x(), 0.01) << corner.x() << "," << corner.y();
        EXPECT_NEAR(got.y(), want.y(), 0.01) << corner.x() << "," << corner.y();
    }
    EXPECT_TRUE(CardTilt::transform(0).isIdentity()) << "at rest the card is drawn as it is";
    // At twice the scale the same card (twice as large) lands on twice the points.
    EXPECT_NEAR(CardTilt::transform(1, 2).map(QPointF(480, 380)).x(), 2 * t.map(QPointF(240, 190)).x(), 0.01);
}

// For a 350 by 200 box the vanishing point sits at the box's centre x, 130 above the top. Blocks
// are ordered silver, bronze, gold, so gold is painted last.
TEST(PodiumGeometry, FacesNarrowTowardsOneVanishingPoint)
{
    const QSizeF box(350, 200);
    const QPointF v = PodiumGeometry::vanishingPoint(box);
    EXPECT_EQ(v, QPointF(175, -130));
    const QList<PodiumGeometry::Block> blocks = PodiumGeometry::blocks(box);
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ((QList<int>{blocks[0].place, blocks[1].place, blocks[2].place}), (QList<int>{2, 3, 1})) << "gold drawn last";

    const auto &silver = blocks[0];
    EXPECT_EQ(silver.front, QRectF(QPointF(17.5, 70), QPointF(122.5, 170)));
    // Traced: silver's front top-right (122.5, 70) heads toward V (175, -130) by (52.5, -200). At
    // y 40 that is 30/200 = 0.15 of the way, so x = 122.5 + 7.875 = 130.375. From (17.5, 70) the
    // same fraction gives 41.125.
    EXPECT_EQ(silver.top[2], QPointF(130.375, 40));
    EXPECT_EQ(silver.top[3], QPointF(41.125, 40));
    ASSERT_TRUE(silver.side.has_value());
    EXPECT_DOUBLE_EQ((*silver.side)[0].x(), 122.5) << "silver shows its right side";
    ASSERT_TRUE(blocks[1].side.has_value());
    EXPECT_DOUBLE_EQ((*blocks[1].side)[0].x(), 227.5) << "bronze shows its left side";
    EXPECT_FALSE(blocks[2].side.has_value()) << "the centred gold block has none";

    // Each back corner lies on the line from its front corner to V.
    for (const auto &b : blocks)
        for (int i : {0, 1}) {
            // Front corners 0 and 1 pair with back corners 3 and 2, and a zero cross product means
            // the three points are collinear.
            const QPointF front = b.top[i], back = b.top[3 - i];
            const double cross = (back.x() - front.x()) * (v.y() - front.y()) - (back.y() - front.y()) * (v.x() - front.x());
            EXPECT_NEAR(cross, 0, 1e-6);
        }
}

TEST(PodiumGeometry, DoublingTheBoxDoublesAllButTheFixedLengths)
{
    // Block positions, sizes and digit size scale with the box.
    const auto small = PodiumGeometry::blocks(QSizeF(350, 200));
    const auto large = PodiumGeometry::blocks(QSizeF(700, 400));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(large[i].front, QRectF(small[i].front.topLeft() * 2, small[i].front.size() * 2));
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(large[i].top[k], small[i].top[k] * 2);
        EXPECT_DOUBLE_EQ(large[i].numberSize, small[i].numberSize * 2);
    }
    const QRectF s = PodiumGeometry::shadowEllipse(QSizeF(350, 200));
    const QRectF l = PodiumGeometry::shadowEllipse(QSizeF(700, 400));
    EXPECT_DOUBLE_EQ(l.width(), 2 * s.width());
    EXPECT_DOUBLE_EQ(l.height(), s.height()) << "the shadow's height is fixed at 30";
    // The floor line sits at 170 for the small box (silver's front bottom) and at 340 for the
    // doubled one.
    EXPECT_DOUBLE_EQ(l.center().y() - 340, s.center().y() - 170) << "its drop below the floor line is fixed at 10";
}

TEST(PodiumGeometry, PaintedPodiumSamples)
{
    const QColor gold(0xFF, 0xD7, 0x00), silver(0xC0, 0xC0, 0xC0), bronze(0xCD, 0x7F, 0x32);
    // Renders the podium into an image so single pixels can be sampled.
    const QImage image = Podium3D::render(QSize(350, 200), Podium3D::Colors{gold, silver, bronze});
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0) << "above the blocks nothing is drawn";
    // Colour checks allow 15 per channel for shading and antialiasing.
    const QColor goldFront = image.pixelColor(200, 46); // just under gold's top edge, off the digit
    EXPECT_NEAR(goldFront.red(), gold.red(), 15);
    EXPECT_NEAR(goldFront.green(), gold.green(), 15);
    // Two points in silver's front at the same x, near its top and near its bottom.
    EXPECT_GT(image.pixelColor(30, 75).lightness(), image.pixelColor(30, 165).lightness()) << "fronts darken downwards";
    const QColor bronzeTop = image.pixelColor(260, 62);
    EXPECT_GT(bronzeTop.lightness(), bronze.lightness()) << "top faces are lighter";
    // Lightening white by 0.12 must leave it unchanged, not overflow.
    EXPECT_EQ(PodiumGeometry::shade(QColor(Qt::white), 0.12), QColor(Qt::white)) << "lightness clamps at 1";
}
