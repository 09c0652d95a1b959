/*
 * Pins down the json_fields readers against each kind of JSON value. A reader returns a value, or
 * returns none for null or a missing key. It throws JsonTypeException when the value has the wrong
 * type or cannot be held as the asked number, and FormatException for bad input such as a text
 * that is no date. outcomeOf and holding let one table drive several readers over the same one-key
 * object. The last tests check that exceptionWrapper turns the two exception kinds into a server
 * failure without code and a validation failure.
 */
#include "app/core/exceptions/app_exception.h"
#include "app/core/sync/quiz_finish_response.h"
#include "app/core/utils/exception_wrapper.h"
#include "app/core/utils/json_fields.h"
#include "tests/support/run_task.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace json_fields;

// What a reader gave: a value, none, or which exception it threw.
enum class Outcome { value, none, typeError, formatError };

// One row of the table: the value stored under key "n" and what the strict and the truncating
// reader should each give; the two number fields matter only when their outcome is value.
struct NumberCase {
    const char *name;
    QJsonValue value; // undefined: the key is missing
    Outcome strict;
    qint64 strictValue;
    Outcome truncated;
    qint64 truncatedValue;
};

// Lets gtest print a failing parameter by its name instead of by its raw bytes.
void PrintTo(const NumberCase &c, std::ostream *os) { *os << c.name; }

// Runs a reader and flattens its result into an outcome and a number, with 0 for every outcome but
// value, so two readers can be compared in one EXPECT_EQ; any other exception escapes and fails
// the test.
template <typename Read>
std::pair<Outcome, qint64> outcomeOf(Read read)
{
    try {
        const std::optional<qint64> value = read();
        return value ? std::pair{Outcome::value, *value} : std::pair{Outcome::none, qint64(0)};
    } catch (const JsonTypeException &) {
        return {Outcome::typeError, 0};
    } catch (const FormatException &) {
        return {Outcome::formatError, 0};
    }
}

// Builds the object the readers see: an undefined value stands for a missing key, so it is left
// out rather than inserted, and the "missing" row reads from an empty object.
QJsonObject holding(const QJsonValue &value)
{
    QJsonObject object;
    if (!value.isUndefined())
        object.insert(QStringLiteral("n"), value);
    return object;
}

class JsonNumberReaders : public ::testing::TestWithParam<NumberCase> {};

TEST_P(JsonNumberReaders, StrictRefusesFractionsTruncatedCutsThemTowardZero)
{
    const NumberCase &c = GetParam();
    const QJsonObject object = holding(c.value);
    const QString key = QStringLiteral("n");

    // optionalInteger is the strict reader and optionalTruncatedInteger the one that cuts a
    // fraction; both read the same object and key.
    EXPECT_EQ(outcomeOf([&] { return optionalInteger(object, key); }), std::pair(c.strict, c.strictValue));
    EXPECT_EQ(outcomeOf([&] { return optionalTruncatedInteger(object, key); }), std::pair(c.truncated, c.truncatedValue));
    // The forms with a fallback read alike, giving the fallback where the optional form gives none.
    const auto withFallback = [](Outcome outcome, qint64 value) {
        // Example: for the "null" row both optional forms give none, so integer(object, key, -99)
        // is expected to give value -99, while a type error stays a type error.
        return outcome == Outcome::none ? std::pair{Outcome::value, qint64(-99)} : std::pair{outcome, value};
    };
    EXPECT_EQ(outcomeOf([&] { return std::optional(integer(object, key, -99)); }), withFallback(c.strict, c.strictValue));
    EXPECT_EQ(outcomeOf([&] { return std::optional(truncatedInteger(object, key, -99)); }),
              withFallback(c.truncated, c.truncatedValue));
}

// 2^53, the bound up to which every integer has an exact double; the table expects -2^53 to read
// and 2 * 2^53 to be refused.
constexpr double kTwoTo53 = 9007199254740992.0;

// Examples from the rows: 12.5 is a type error strictly but 12 truncated, -12.9 truncates toward
// zero to -12, and NaN, infinity, 1e300 and 2 * 2^53 fail both readers, though the last is a whole
// number.
INSTANTIATE_TEST_SUITE_P(Cases, JsonNumberReaders, ::testing::Values(
    NumberCase{"whole", QJsonValue(12), Outcome::value, 12, Outcome::value, 12},
    NumberCase{"fraction", QJsonValue(12.5), Outcome::typeError, 0, Outcome::value, 12},
    NumberCase{"negative fraction", QJsonValue(-12.9), Outcome::typeError, 0, Outcome::value, -12},
    NumberCase{"2^53", QJsonValue(-kTwoTo53), Outcome::value, -9007199254740992LL, Outcome::value, -9007199254740992LL},
    NumberCase{"beyond 2^53", QJsonValue(2 * kTwoTo53), Outcome::typeError, 0, Outcome::typeError, 0},
    NumberCase{"1e300", QJsonValue(1e300), Outcome::typeError, 0, Outcome::typeError, 0},
    NumberCase{"NaN", QJsonValue(std::numeric_limits<double>::quiet_NaN()), Outcome::typeError, 0, Outcome::typeError, 0},
    NumberCase{"infinity", QJsonValue(-std::numeric_limits<double>::infinity()), Outcome::typeError, 0, Outcome::typeError, 0},
    NumberCase{"text", QJsonValue(QStringLiteral("12")), Outcome::typeError, 0, Outcome::typeError, 0},
    NumberCase{"boolean", QJsonValue(true), Outcome::typeError, 0, Outcome::typeError, 0},
    NumberCase{"null", QJsonValue(QJsonValue::Null), Outcome::none, 0, Outcome::none, 0},
    NumberCase{"missing", QJsonValue(QJsonValue::Undefined), Outcome::none, 0, Outcome::none, 0}));

// Figures kept as an int: the int range's ends read, one past them is a type error naming the key.
TEST(JsonFieldReaders, IntReadersRefuseWholeNumbersBeyondTheIntRange)
{
    const qint64 max = std::numeric_limits<int>::max();
    const qint64 min = std::numeric_limits<int>::min();
    // double(max) + 0.9 is expected to truncate back to INT_MAX, so the upper end reads even with
    // a fraction; "over" and "under" lie exactly one past each end.
    const QJsonObject object{{QStringLiteral("top"), double(max) + 0.9}, {QStringLiteral("bottom"), double(min)},
                             {QStringLiteral("over"), double(max + 1)}, {QStringLiteral("under"), double(min - 1)}};
    EXPECT_EQ(truncatedInt(object, QStringLiteral("top"), 0), std::numeric_limits<int>::max());
    EXPECT_EQ(truncatedInt(object, QStringLiteral("bottom"), 0), std::numeric_limits<int>::min());
    EXPECT_EQ(truncatedInt(object, QStringLiteral("missing"), 3), 3);
    for (const char *key : {"over", "under"}) {
        SCOPED_TRACE(key);
        try {
            truncatedInt(object, QString::fromLatin1(key), 0);
            ADD_FAILURE() << "a number beyond the int range was read";
        } catch (const JsonTypeException &e) {
            // The message names the key in quotes, for example "over" is out of range.
            EXPECT_EQ(e.message(), QStringLiteral("\"%1\" is out of range").arg(QLatin1String(key)));
        }
    }
    // fittedInt applies the same range test to a plain 64-bit number, here INT_MAX + 1.
    EXPECT_THROW(fittedInt(max + 1, QStringLiteral("n")), JsonTypeException);
}

// Figures shown or kept as an int: clampedInt stops at the range's ends, intIfFits refuses what lies beyond them.
TEST(JsonFieldReaders, SixtyFourBitFiguresClampOrFitToInt)
{
    constexpr qint64 max = std::numeric_limits<int>::max();
    constexpr qint64 min = std::numeric_limits<int>::min();
    const struct {
        qint64 value;
        int clamped;
        std::optional<int> fitted;
    } cases[] = {
        {0, 0, 0},
        {-7, -7, -7},
        {max, int(max), int(max)},
        {max + 1, int(max), std::nullopt},
        {min, int(min), int(min)},
        {min - 1, int(min), std::nullopt},
        {std::numeric_limits<qint64>::max(), int(max), std::nullopt},
        {std::numeric_limits<qint64>::min(), int(min), std::nullopt},
    };
    // clampedInt saturates at the int range's ends while intIfFits gives nullopt beyond them; for
    // example INT_MAX + 1 gives INT_MAX and nullopt.
    for (const auto &c : cases) {
        EXPECT_EQ(clampedInt(c.value), c.clamped) << c.value;
        EXPECT_EQ(intIfFits(c.value), c.fitted) << c.value;
    }
}

// The three text rules side by side: the strict reader refuses another type, the lenient one drops it, the
// non-empty one drops "" as well.
TEST(JsonFieldReaders, TextRulesDifferOnlyWhereTheyShould)
{
    const struct {
        const char *name;
        QJsonValue value; // undefined: the key is missing
        Outcome strict;
        std::optional<QString> lenient;
        std::optional<QString> nonEmpty;
    } cases[] = {
        {"text", QJsonValue(QStringLiteral("Ada")), Outcome::value, QStringLiteral("Ada"), QStringLiteral("Ada")},
        {"empty text", QJsonValue(QString()), Outcome::value, QString(), std::nullopt},
        {"number", QJsonValue(3), Outcome::typeError, std::nullopt, std::nullopt},
        {"boolean", QJsonValue(true), Outcome::typeError, std::nullopt, std::nullopt},
        {"list", QJsonValue(QJsonArray{QStringLiteral("Ada")}), Outcome::typeError, std::nullopt, std::nullopt},
        {"null", QJsonValue(QJsonValue::Null), Outcome::none, std::nullopt, std::nullopt},
        {"missing", QJsonValue(QJsonValue::Undefined), Outcome::none, std::nullopt, std::nullopt},
    };
    const QString key = QStringLiteral("n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject object = holding(c.value);
        Outcome strict = Outcome::none;
        try {
            const std::optional<QString> read = optionalText(object, key);
            strict = read ? Outcome::value : Outcome::none;
            // When the strict reader gives a value it must equal the lenient reading, so the empty
            // text still counts as a value here.
            if (read) {
                EXPECT_EQ(read, c.lenient);
            }
        } catch (const JsonTypeException &) {
            strict = Outcome::typeError;
        }
        EXPECT_EQ(strict, c.strict);
        // lenientText comes in three forms: by object and key, by bare value, and with a fallback
        // that replaces only none.
        EXPECT_EQ(lenientText(object, key), c.lenient);
        EXPECT_EQ(lenientText(object.value(key)), c.lenient);
        EXPECT_EQ(lenientText(object, key, QStringLiteral("fallback")), c.lenient.value_or(QStringLiteral("fallback")));
        // nonEmptyText alone turns "" into nullopt.
        EXPECT_EQ(nonEmptyText(object, key), c.nonEmpty);
    }
}

TEST(JsonFieldReaders, ListsAndListsOfTextsReadTheirTypeOnly)
{
    const struct {
        const char *name;
        QJsonValue value;
        Outcome list;
        Outcome texts;
        QStringList read;
    } cases[] = {
        {"texts", QJsonArray{QStringLiteral("a"), QStringLiteral("b")}, Outcome::value, Outcome::value, {"a", "b"}},
        {"empty", QJsonArray{}, Outcome::value, Outcome::value, {}},
        {"a number among texts", QJsonArray{QStringLiteral("a"), 1}, Outcome::value, Outcome::typeError, {}},
        {"a null entry", QJsonArray{QJsonValue::Null}, Outcome::value, Outcome::typeError, {}},
        {"a text", QJsonValue(QStringLiteral("a,b")), Outcome::typeError, Outcome::typeError, {}},
        {"an object", QJsonObject{}, Outcome::typeError, Outcome::typeError, {}},
        {"null", QJsonValue(QJsonValue::Null), Outcome::none, Outcome::none, {}},
        {"missing", QJsonValue(QJsonValue::Undefined), Outcome::none, Outcome::none, {}},
    };
    const QString key = QStringLiteral("n");
    // Reduces a reader to value, none or type error by testing its optional result; an empty list
    // still counts as a value.
    const auto outcome = [](auto read) {
        try {
            return read() ? Outcome::value : Outcome::none;
        } catch (const JsonTypeException &) {
            return Outcome::typeError;
        }
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject object = holding(c.value);
        // optionalArray accepts any array, while optionalTextList also refuses an array holding a
        // number or a null entry.
        EXPECT_EQ(outcome([&] { return optionalArray(object, key); }), c.list);
        EXPECT_EQ(outcome([&] { return optionalTextList(object, key); }), c.texts);
        if (c.texts == Outcome::value) {
            // Compared only where the text list reads, since the read field is left empty for
            // failing rows.
            EXPECT_EQ(optionalTextList(object, key), c.read);
        }
    }
}

// A list entry that is no object is a wrong type (a server failure); a reply that is none is bad input, and so is
// every field of a record read with asFormatFailure, its message led by the record's name.
TEST(JsonFieldReaders, ObjectsRequiredFieldsAndFormatFailuresThrowTheRightKind)
{
    const QJsonValue number(3);
    EXPECT_EQ(objectOf(QJsonObject{{"a", 1}}, QStringLiteral("an entry")), (QJsonObject{{"a", 1}}));
    EXPECT_THROW(objectOf(number, QStringLiteral("an entry")), JsonTypeException);
    EXPECT_EQ(replyObject(QJsonObject{}, QStringLiteral("board")), QJsonObject{});
    // replyObject refuses a non-object with FormatException, not JsonTypeException, its message
    // led by the name passed in.
    try {
        replyObject(number, QStringLiteral("board"));
        ADD_FAILURE() << "a number was read as a reply";
    } catch (const JsonTypeException &) {
        ADD_FAILURE() << "a reply that is no object is bad input, not a wrong type";
    } catch (const FormatException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("board: the reply is not a JSON object"));
    }

    // score is 12.5, so requiredTruncatedInteger gives 12, while "none" holds null and fails every
    // required reader just as a missing key does.
    const QJsonObject record{{"name", "Ada"}, {"score", 12.5}, {"at", "2024-05-01T10:00:00Z"}, {"none", QJsonValue::Null}};
    EXPECT_EQ(requiredText(record, QStringLiteral("name")), QStringLiteral("Ada"));
    EXPECT_EQ(requiredTruncatedInteger(record, QStringLiteral("score")), 12);
    EXPECT_EQ(requiredDateTime(record, QStringLiteral("at")).toMSecsSinceEpoch(),
              QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch());
    for (const char *key : {"none", "missing"}) {
        EXPECT_THROW(requiredText(record, QLatin1String(key)), JsonTypeException) << key;
        EXPECT_THROW(requiredTruncatedInteger(record, QLatin1String(key)), JsonTypeException) << key;
        EXPECT_THROW(requiredDateTime(record, QLatin1String(key)), JsonTypeException) << key;
    }
    EXPECT_THROW(requiredText(record, QStringLiteral("score")), JsonTypeException);

    // asFormatFailure passes a reader's value through and rethrows its JsonTypeException as a
    // FormatException with the given name in front.
    EXPECT_EQ(asFormatFailure(QStringLiteral("board"), [&] { return requiredText(record, QStringLiteral("name")); }),
              QStringLiteral("Ada"));
    try {
        asFormatFailure(QStringLiteral("board"), [&] { return requiredText(record, QStringLiteral("score")); });
        ADD_FAILURE() << "a number was read as a text";
    } catch (const JsonTypeException &) {
        ADD_FAILURE() << "the wrong type was not turned into bad input";
    } catch (const FormatException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("board: \"score\" is not a text"));
    }
}

TEST(JsonFieldReaders, TextsBooleansAndDateTimesReadTheirTypeOnly)
{
    // The values come from parsed JSON, so "word" holds the text "true", not a boolean, and
    // optionalBoolean refuses it.
    const QJsonObject object = QJsonDocument::fromJson(R"({"name": "Ada", "on": false, "at": "2024-05-01T10:00:00Z",
        "nothing": null, "number": 3, "bad date": "yesterday", "word": "true"})").object();
    const QDateTime fallback(QDate(2026, 1, 1), QTime(0, 0));

    EXPECT_EQ(text(object, QStringLiteral("name"), QString()), QStringLiteral("Ada"));
    // A null value gives the fallback, as a missing key would.
    EXPECT_EQ(text(object, QStringLiteral("nothing"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(optionalText(object, QStringLiteral("missing")), std::nullopt);
    EXPECT_EQ(boolean(object, QStringLiteral("on"), true), false);
    EXPECT_EQ(optionalBoolean(object, QStringLiteral("nothing")), std::nullopt);
    EXPECT_EQ(dateTime(object, QStringLiteral("at"), fallback).toMSecsSinceEpoch(),
              QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch());
    EXPECT_EQ(dateTime(object, QStringLiteral("missing"), fallback), fallback);
    // required unwraps an optional and throws JsonTypeException when it is empty.
    EXPECT_EQ(required(optionalText(object, QStringLiteral("name")), QStringLiteral("name")), QStringLiteral("Ada"));

    EXPECT_THROW(text(object, QStringLiteral("number"), QString()), JsonTypeException);
    EXPECT_THROW(optionalBoolean(object, QStringLiteral("word")), JsonTypeException);
    EXPECT_THROW(dateTime(object, QStringLiteral("number"), fallback), JsonTypeException);
    EXPECT_THROW(optionalObject(object, QStringLiteral("name")), JsonTypeException);
    EXPECT_THROW(required(optionalText(object, QStringLiteral("nothing")), QStringLiteral("nothing")), JsonTypeException);
    // A text that is no date is bad input, not a wrong type.
    try {
        optionalDateTime(object, QStringLiteral("bad date"));
        ADD_FAILURE() << "an unparsable date-time was read";
    } catch (const JsonTypeException &) {
        ADD_FAILURE() << "an unparsable date-time is no type error";
    } catch (const FormatException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("\"bad date\" is not a date-time"));
    }
}

// A record with required truncated numbers: a fraction is cut, a missing or mistyped one fails.
TEST(JsonFieldReaders, QuizFinishResponseReadsAnyNumberTruncated)
{
    const auto read = [](const char *json) { return QuizFinishResponse::fromJson(QJsonDocument::fromJson(json).object()); };
    // Every number is read truncated toward zero: 12.5 gives 12, -0.5 gives 0 and 1e3 gives 1000.
    const QuizFinishResponse response =
        read(R"({"totalScore": 12.5, "rank": 3, "correctAnswers": -0.5, "baseScore": 1e3, "speedBonus": 0})");
    EXPECT_EQ(response.totalScore, 12);
    EXPECT_EQ(response.correctAnswers, 0);
    EXPECT_EQ(response.baseScore, 1000);
    // This reply lacks speedBonus, so reading the record fails with a type error.
    EXPECT_THROW(read(R"({"totalScore": 1, "rank": 3, "correctAnswers": 1, "baseScore": 1})"), JsonTypeException);
    EXPECT_THROW(read(R"({"totalScore": "1", "rank": 3, "correctAnswers": 1, "baseScore": 1, "speedBonus": 0})"),
                 JsonTypeException);
    // 1e300 is beyond what the reader accepts, and here the record is expected to fail with
    // FormatException rather than a type error.
    EXPECT_THROW(read(R"({"totalScore": 1e300, "rank": 3, "correctAnswers": 1, "baseScore": 1, "speedBonus": 0})"),
                 FormatException);
}

TEST(JsonFieldReaders, AWrongTypeIsAServerFailureWithoutCodeAndABadDateAValidationFailure)
{
    const QJsonObject object = QJsonDocument::fromJson(R"({"score": 12.5, "at": "soon"})").object();
    // exceptionWrapper runs the coroutine and turns a thrown exception into the error of a Result;
    // runTask drives the task to its end.
    QCoro::Task<Result<qint64>> readScore = exceptionWrapper(
        [object]() -> QCoro::Task<qint64> { co_return integer(object, QStringLiteral("score"), 0); },
        QStringLiteral("readScore"));
    const Result<qint64> wrongType = runTask(std::move(readScore));
    ASSERT_FALSE(wrongType.has_value());
    // 12.5 is no integer for the strict reader, and its JsonTypeException becomes a server failure
    // carrying the message and no code.
    EXPECT_EQ(wrongType.error(), Failure::server(QStringLiteral("\"score\" is not an integer")));
    EXPECT_EQ(wrongType.error().code, std::nullopt);

    QCoro::Task<Result<QDateTime>> readDate = exceptionWrapper(
        [object]() -> QCoro::Task<QDateTime> { co_return dateTime(object, QStringLiteral("at"), QDateTime()); },
        QStringLiteral("readDate"));
    const Result<QDateTime> badDate = runTask(std::move(readDate));
    ASSERT_FALSE(badDate.has_value());
    // The FormatException from the unparsable date becomes a validation failure instead.
    EXPECT_EQ(badDate.error(), Failure::validation(QStringLiteral("\"at\" is not a date-time")));
}

} // namespace
