/*
 * Checks where the window opens and how its bounds are saved as text. The first work area in the
 * list is treated as the primary one. Saved bounds are reused only when they fit inside one area
 * and meet the minimum size; otherwise a centred default is used. Encoding and decoding form a
 * round trip through a "x,y,w,h" string.
 */
#include "app/core/desktop/window_bounds.h"

#include <gtest/gtest.h>

namespace {

struct InitialCase {
    const char *name;
    std::optional<QRectF> saved;
    QList<QRectF> areas;
    QRectF expected;
};

TEST(InitialWindowBounds, Table)
{
    const QRectF wide(0, 0, 1920, 1040);
    // The default is 80% of the primary area, at least 1024x680, at most 1600x1000, and centred.
    // For example, 1920x1040 gives 1536x832 at ((1920-1536)/2, (1040-832)/2) = (192, 104).
    // 1280x720 gives 1024x680 at (128, 20), since 80% of 720 is under the 680 floor. An area of
    // 1000x650 is filled. 3840x2160 is capped at (1120, 580). Saved bounds whose right edge
    // (720+1200) or bottom edge (240+800) lands exactly on the area's edge fall back to the
    // default. So do bounds that lie across two areas, even when the two areas together cover
    // them. An offset primary shifts the default by its origin: 100+128 = 228 and 40+20 = 60. With
    // no area at all the result is 1024x680 at the origin.
    const QList<InitialCase> cases{
        {"first run on 1920x1040", std::nullopt, {wide}, QRectF(192, 104, 1536, 832)},
        {"first run on 1280x720", std::nullopt, {QRectF(0, 0, 1280, 720)}, QRectF(128, 20, 1024, 680)},
        {"first run on 1000x650 fills it", std::nullopt, {QRectF(0, 0, 1000, 650)}, QRectF(0, 0, 1000, 650)},
        {"first run on a huge area is capped", std::nullopt, {QRectF(0, 0, 3840, 2160)}, QRectF(1120, 580, 1600, 1000)},
        {"saved bounds reopen exactly", QRectF(100, 50, 1200, 800), {wide}, QRectF(100, 50, 1200, 800)},
        {"right edge on the area's edge", QRectF(720, 50, 1200, 800), {wide}, QRectF(192, 104, 1536, 832)},
        {"bottom edge on the area's edge", QRectF(0, 240, 1200, 800), {wide}, QRectF(192, 104, 1536, 832)},
        {"narrower than the minimum", QRectF(100, 50, 900, 800), {wide}, QRectF(192, 104, 1536, 832)},
        {"lower than the minimum", QRectF(100, 50, 1200, 600), {wide}, QRectF(192, 104, 1536, 832)},
        {"on a detached display", QRectF(2000, 50, 1200, 800), {wide}, QRectF(192, 104, 1536, 832)},
        {"on a second display at negative coordinates", QRectF(-1800, 100, 1200, 800),
         {wide, QRectF(-1920, 0, 1920, 1080)}, QRectF(-1800, 100, 1200, 800)},
        {"spanning two displays", QRectF(1500, 50, 1200, 800), {wide, QRectF(1920, 0, 1920, 1040)},
         QRectF(192, 104, 1536, 832)},
        {"default on the primary, not the second", std::nullopt, {QRectF(0, 0, 1280, 720), wide},
         QRectF(128, 20, 1024, 680)},
        {"primary at an offset", std::nullopt, {QRectF(100, 40, 1280, 720)}, QRectF(228, 60, 1024, 680)},
        {"no work area at all", std::nullopt, {}, QRectF(0, 0, 1024, 680)},
    };
    for (const InitialCase &c : cases)
        EXPECT_EQ(initialWindowBounds(c.saved, c.areas), c.expected) << c.name;
}

TEST(DecodeBounds, Table)
{
    // Exactly four finite numbers are accepted. Spaces around a number are allowed, but an empty
    // or blank field, text, nan or inf rejects the whole string.
    const QList<std::pair<std::optional<QString>, std::optional<QRectF>>> cases{
        {std::nullopt, std::nullopt},
        {QStringLiteral("100,50,1200,800"), QRectF(100, 50, 1200, 800)},
        {QStringLiteral("-1800,-20,1200,800"), QRectF(-1800, -20, 1200, 800)},
        {QStringLiteral("100.5,50,1200,800"), QRectF(100.5, 50, 1200, 800)},
        {QStringLiteral(" 100, 50 ,1200,800"), QRectF(100, 50, 1200, 800)},
        {QStringLiteral("100,50,1200"), std::nullopt},
        {QStringLiteral("100,50,1200,800,1"), std::nullopt},
        {QStringLiteral("100,abc,1200,800"), std::nullopt},
        {QStringLiteral("100,,1200,800"), std::nullopt},
        {QStringLiteral("100, ,1200,800"), std::nullopt},
        {QStringLiteral("nan,50,1200,800"), std::nullopt},
        {QStringLiteral("100,50,inf,800"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(decodeBounds(text), expected) << text.value_or(QStringLiteral("<none>")).toStdString();
}

TEST(EncodeBounds, RoundsHalvesAwayFromZero)
{
    EXPECT_EQ(encodeBounds(QRectF(100, 50, 1200, 800)), QStringLiteral("100,50,1200,800"));
    // Each value is rounded on its own: 100.5→101, 49.5→50, 1200.4→1200, 800.6→801. Rounding
    // negative halves down to -1801 and -21 shows rounding away from zero.
    EXPECT_EQ(encodeBounds(QRectF(100.5, 49.5, 1200.4, 800.6)), QStringLiteral("101,50,1200,801"));
    EXPECT_EQ(encodeBounds(QRectF(-1800.5, -20.5, 1024, 680)), QStringLiteral("-1801,-21,1024,680"));
    EXPECT_EQ(decodeBounds(encodeBounds(QRectF(-5, 7, 1300, 900))), QRectF(-5, 7, 1300, 900));
}

} // namespace
