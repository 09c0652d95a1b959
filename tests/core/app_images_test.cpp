/*
 * Checks that AppImages::getAvatar maps a key to one of twelve fixed avatar paths. It accepts
 * "avatar_NN", a bare number, a leading plus and surrounding spaces, and falls back to the first
 * avatar for anything else. It also checks that avatarKey round-trips through getAvatar, that
 * every path loads through AssetImages::pixmap, and the 32-bit bounds of parseKeyNumber.
 */
#include "app/core/config/asset_images.h"
#include "app/core/constants/app_images.h"

#include <gtest/gtest.h>

TEST(AppImages, KeysSelectOneOfTheFixedPictures)
{
    const QString seven = QStringLiteral("assets/avatars/avatar_7.png");
    const QString first = QStringLiteral("assets/avatars/avatar_1.png");
    struct Row {
        std::optional<QString> key;
        QString expected;
    };
    // Each of these falls back to avatar_1: numbers outside 1 to 12, a missing or empty key, text
    // around the digits, a minus sign, path pieces, and "99999999999", which is too large for
    // parseKeyNumber.
    const Row rows[] = {
        {QStringLiteral("avatar_07"), seven}, {QStringLiteral("avatar_7"), seven}, {QStringLiteral("7"), seven},
        {QStringLiteral("+7"), seven}, {QStringLiteral(" 7 "), seven}, {QStringLiteral("avatar_12"), QStringLiteral("assets/avatars/avatar_12.png")},
        {QStringLiteral("avatar_01"), first}, {QStringLiteral("avatar_1"), first}, {QStringLiteral("avatar_13"), first},
        {QStringLiteral("avatar_00"), first}, {QStringLiteral(""), first}, {std::nullopt, first},
        {QStringLiteral("abc"), first}, {QStringLiteral("7a"), first}, {QString(QChar(0x0667)), first},
        {QStringLiteral("99999999999"), first}, {QStringLiteral("../x"), first}, {QStringLiteral("avatar_7/../../etc"), first},
        {QStringLiteral("-7"), first}, {QStringLiteral("+"), first}, {QStringLiteral("7 7"), first},
    };
    for (const Row &r : rows) {
        const QString got = AppImages::getAvatar(r.key);
        EXPECT_EQ(got, r.expected) << r.key.value_or(QStringLiteral("<none>")).toStdString();
        // Whatever the key, the result is one of the listed paths, so no key text can name a file
        // outside the list.
        EXPECT_TRUE(AppImages::avatars().contains(got));
    }
}

TEST(AppImages, KeyRoundTripAndOrder)
{
    ASSERT_EQ(AppImages::avatars().size(), 12);
    // avatarKey takes a zero-based index and pads the number to two digits.
    EXPECT_EQ(AppImages::avatarKey(0), QStringLiteral("avatar_01"));
    EXPECT_EQ(AppImages::avatarKey(11), QStringLiteral("avatar_12"));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(AppImages::getAvatar(AppImages::avatarKey(i)), AppImages::avatars().at(i)) << i;
    for (const QString &path : AppImages::avatars())
        EXPECT_FALSE(AssetImages::pixmap(path).isNull()) << path.toStdString(); // every result loads
    EXPECT_EQ(AppImages::parseKeyNumber(QStringLiteral("2147483647")), 2147483647);
    // The minimum int is written as -2147483647 - 1 because the literal 2147483648 does not fit in
    // int.
    EXPECT_EQ(AppImages::parseKeyNumber(QStringLiteral("-2147483648")), -2147483647 - 1);
    EXPECT_EQ(AppImages::parseKeyNumber(QStringLiteral("2147483648")), std::nullopt);
}
