/*
 * Checks in memory, with no database, the generated table records. Row structs turn into JSON,
 * text and a column map, and each form treats a null field differently. Companions track whether
 * each field is present, and only present fields reach the column map, text and equality. Table
 * descriptors check a column map before a write, and equality and hashing go field by field.
 */
#include "app/core/db/tables/maths_progress_data.h"
#include "app/core/db/tables/ninja_config_data.h"
#include "app/core/db/tables/user.h"
#include "app/core/db/tables/users.h"
#include "app/core/db/tables/users_companion.h"
#include "app/core/db/tables/zuno_level_progress_companion.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {
// A trailing Z makes a UTC QDateTime, and that time spec matters because record equality compares
// it, as the equality test shows.
QDateTime utc(const char *iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs); }

// The row's lastSyncedLocal is null, so each conversion below shows how it handles an empty
// optional.
MathsProgressData mathsRow()
{
    return MathsProgressData{.id = 3,
                             .totalXp = 120,
                             .highestStreak = 7,
                             .gamesPlayed = 4,
                             .lastModifiedLocal = utc("2026-03-01T10:20:30.000Z"),
                             .lastSyncedLocal = std::nullopt};
}
} // namespace

TEST(RowRecordsTest, NullFieldIsInJsonAndTextButLeftOutOfTheColumnMap)
{
    const MathsProgressData row = mathsRow();
    const QJsonObject json = row.toJson();
    // Six keys for six fields: the null field stays in the JSON as a null value instead of being
    // dropped.
    EXPECT_EQ(json.keys().size(), 6);
    EXPECT_TRUE(json.value(QStringLiteral("lastSyncedLocal")).isNull());
    // JSON carries date-times as milliseconds since the epoch.
    EXPECT_EQ(json.value(QStringLiteral("lastModifiedLocal")).toInteger(), utc("2026-03-01T10:20:30.000Z").toMSecsSinceEpoch());
    EXPECT_EQ(json.value(QStringLiteral("totalXp")).toInteger(), 120);

    // Text prints a UTC time with a space and a Z suffix, and an empty optional as null.
    EXPECT_EQ(row.toString(), QStringLiteral("MathsProgressData(id: 3, totalXp: 120, highestStreak: 7, gamesPlayed: 4, "
                                             "lastModifiedLocal: 2026-03-01 10:20:30.000Z, lastSyncedLocal: null)"));
    const ColumnMap columns = row.toColumns();
    // Five columns, not six: the column map leaves the null optional out, so a write built from it
    // never names that column.
    EXPECT_EQ(columns.size(), 5u);
    EXPECT_EQ(findColumn(columns, QStringLiteral("last_synced_local")), nullptr);
    // The column holds whole seconds, 1772360430, which is the JSON's millisecond value divided by
    // 1000.
    EXPECT_EQ(*findColumn(columns, QStringLiteral("last_modified_local")), SqlValue(qint64(1772360430)));
}

TEST(RowRecordsTest, RealsPrintWithADecimalDigitAndLocalTimesWithoutZ)
{
    // Fields not named keep their defaults, so spawnRateHard prints as 0.0; whole reals still
    // print one decimal digit.
    NinjaConfigData config{.id = 1, .spawnRateEasy = 7.0, .spawnRateMedium = 6.5};
    // A local time prints without the Z suffix, and the 6 ms prints as .006.
    config.lastSyncedAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6), Qt::LocalTime);
    const QString text = config.toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("NinjaConfigData(id: 1, spawnRateEasy: 7.0, spawnRateMedium: 6.5, spawnRateHard: 0.0")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("lastSyncedAt: 2026-01-02 03:04:05.006)"))) << text.toStdString();
}

TEST(RowRecordsTest, EqualityIsFieldByFieldAndDateTimesMustAgreeOnUtc)
{
    User a{.uid = QStringLiteral("u1"), .email = QStringLiteral("a@x"), .displayName = QStringLiteral("A")};
    User b = a;
    EXPECT_EQ(a, b);
    // Equal records must also hash equal.
    EXPECT_EQ(qHash(a), qHash(b));
    b.institutionRole = QStringLiteral("student");
    EXPECT_NE(a, b);

    const QDateTime instant = utc("2026-05-01T08:00:00.000Z");
    MathsProgressData x = mathsRow(), y = mathsRow();
    x.lastModifiedLocal = instant;
    // toLocalTime keeps the instant but changes the time spec, and that alone makes the records
    // unequal.
    y.lastModifiedLocal = instant.toLocalTime();
    EXPECT_NE(x, y) << "same instant, but one UTC and one local";
    y.lastModifiedLocal = instant;
    EXPECT_EQ(x, y);
}

TEST(CompanionsTest, PresenceDecidesTheColumnMapAndEquality)
{
    // A default companion has every field absent, so it equals another default one and writes no
    // columns.
    UsersCompanion empty;
    EXPECT_EQ(empty, UsersCompanion{});
    EXPECT_TRUE(empty.toColumns().empty());

    UsersCompanion nullAvatar;
    // Assigning nullopt makes the field present with a null value, which is not the same as
    // absent.
    nullAvatar.avatarKey = std::nullopt;
    EXPECT_NE(nullAvatar, UsersCompanion{});
    ASSERT_EQ(nullAvatar.toColumns().size(), 1u);
    EXPECT_EQ(nullAvatar.toColumns().front().first, QStringLiteral("avatar_key"));
    // A present null becomes an SQL NULL in the map, so a write sets the column to NULL.
    EXPECT_TRUE(isSqlNull(nullAvatar.toColumns().front().second));

    const QString text = nullAvatar.toString();
    // Text lists every field in order, absent fields as "absent" and present ones as
    // present(value).
    EXPECT_TRUE(text.startsWith(QStringLiteral("UsersCompanion(uid: absent, email: absent")));
    EXPECT_TRUE(text.contains(QStringLiteral("avatarKey: present(null)")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("rowid: absent)")));
}

TEST(CompanionsTest, InsertFormsAndCopyWith)
{
    // insert marks the three required fields present and leaves the rest absent.
    UsersCompanion base = UsersCompanion::insert(QStringLiteral("u1"), QStringLiteral("a@x"), QStringLiteral("Ann"));
    base.ageRange = QStringLiteral("8-10");
    const ColumnMap columns = base.toColumns();
    // Four columns: the three from insert plus ageRange, with uid first and age_range last.
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0].first, QStringLiteral("uid"));
    EXPECT_EQ(columns[3].first, QStringLiteral("age_range"));

    // A field named in the argument replaces the base's value, and unnamed fields keep the base's
    // values, absent or present.
    const UsersCompanion copy = base.copyWith({.uid = QStringLiteral("u2")});
    EXPECT_EQ(copy.uid.value(), QStringLiteral("u2"));
    EXPECT_EQ(copy.email, base.email);
    EXPECT_EQ(copy.ageRange, base.ageRange);
    EXPECT_FALSE(copy.avatarKey.present()) << "absent fields stay absent";
    // Naming absent() explicitly still counts as naming the field, so it clears ageRange.
    const UsersCompanion cleared = base.copyWith({.ageRange = ColumnValue<std::optional<QString>>::absent()});
    EXPECT_FALSE(cleared.ageRange.present());

    // This insert takes one value and puts only stars_earned in the map.
    const auto level = ZunoLevelProgressCompanion::insert(3);
    ASSERT_EQ(level.toColumns().size(), 1u);
    EXPECT_EQ(level.toColumns().front().first, QStringLiteral("stars_earned"));
}

TEST(TableDescriptorsTest, WriteCheckNamesTheFailingColumns)
{
    const Users users;
    // requiredOnInsert gives the columns an insert must include, in this order.
    EXPECT_EQ(users.requiredOnInsert(), (QStringList{QStringLiteral("uid"), QStringLiteral("email"), QStringLiteral("display_name")}));
    UsersCompanion patch;
    patch.displayName = QStringLiteral("x");
    // On an update only the present columns are checked, so a lone display_name passes.
    EXPECT_TRUE(users.validateIntegrity(patch.toColumns(), false).empty()) << "an update checks only present columns";
    // On an insert the missing required columns are reported in requiredOnInsert order;
    // display_name is present, so only uid and email fail.
    const auto failures = users.validateIntegrity(patch.toColumns(), true);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].column, QStringLiteral("uid"));
    EXPECT_EQ(failures[1].column, QStringLiteral("email"));
    // A present null on a NOT NULL column fails even on an update.
    EXPECT_EQ(users.validateIntegrity({{QStringLiteral("email"), SqlValue{}}}, false).size(), 1u)
        << "a present null on a NOT NULL column fails";

    EXPECT_EQ(users, Users());
    // An alias compares unequal to the plain descriptor but keeps the real table name.
    EXPECT_NE(users, users.createAlias(QStringLiteral("excluded")));
    EXPECT_EQ(users.createAlias(QStringLiteral("excluded")).actualTableName(), QStringLiteral("users"));
}
