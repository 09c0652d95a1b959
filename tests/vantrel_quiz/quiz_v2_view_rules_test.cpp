/*
 * Unit tests of the competitions' pure view rules, with no widgets. They cover which label, colour
 * and handler a catalogue card gets, the countdown text, the grid's layout numbers, pairing review
 * items with questions, the answer texts, the leaderboard sheet's body and when the learner's row
 * is pinned. Each test runs a table of cases against a fixed clock.
 */
#include "app/features/games/vantrel_quiz/presentation/utils/quiz_v2_catalog_rules.h"
#include "app/features/games/vantrel_quiz/presentation/utils/quiz_v2_results_rules.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_palette.h"

#include <gtest/gtest.h>

namespace {

// Fixed clock; every countdown is measured from here.
const QDateTime kNow(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

QuizV2CatalogItem card(QuizV2Status status, bool attempted, std::optional<qint64> attemptId)
{
    QuizV2CatalogItem item;
    item.id = QStringLiteral("cup");
    item.status = status;
    item.hasAttempted = attempted;
    item.attemptId = attemptId;
    // Every card opens 90 seconds after kNow, which the scheduled case shows as "Opens in 1m".
    item.startAt = kNow.addSecs(90);
    return item;
}

} // namespace

TEST(QuizV2CatalogRulesTest, CardActions)
{
    QStringList ran;
    // Handlers are positional: result, leaderboard, open; each records its name so the test sees
    // which one an action ran.
    QuizV2CatalogRules::Handlers handlers{[&](const QuizV2CatalogItem &) { ran << "result"; },
                                          [&](const QuizV2CatalogItem &) { ran << "board"; },
                                          [&](const QuizV2CatalogItem &) { ran << "open"; }};
    // An unfinished attempt on a closed or grace competition offers See result, no attempt or a
    // finished one offers Leaderboard, and an active one offers Resume or Start. Loading disables
    // See result and Start but leaves Leaderboard usable.
    const struct Case {
        const char *name;
        QuizV2CatalogItem item;
        bool loading;
        const char *label;
        const char *runs; // "" when inert
        QColor face;
    } cases[] = {
        {"closed, attempt unfinished", card(QuizV2Status::closed, false, 4), false, "See result", "result", QuizV2Palette::seeResultFace()},
        {"grace, attempt unfinished, loading", card(QuizV2Status::gracePeriod, false, 4), true, "See result", "", QuizV2Palette::disabledFace()},
        {"closed, no attempt", card(QuizV2Status::closed, false, std::nullopt), false, "Leaderboard", "board", QuizV2Palette::secondaryFace()},
        {"done while still active, loading", card(QuizV2Status::active, true, 4), true, "Leaderboard", "board", QuizV2Palette::secondaryFace()},
        {"scheduled", card(QuizV2Status::scheduled, false, std::nullopt), false, "Opens in 1m", "", QuizV2Palette::disabledFace()},
        {"resume", card(QuizV2Status::active, false, 4), false, "Resume", "open", QuizV2Palette::resumeFace()},
        {"start", card(QuizV2Status::active, false, std::nullopt), false, "Start Quiz", "open", QuizV2Palette::startFace()},
        {"start while loading", card(QuizV2Status::active, false, std::nullopt), true, "Start Quiz", "", QuizV2Palette::disabledFace()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ran.clear();
        const QuizV2CardAction action = QuizV2CatalogRules::actionFor(c.item, c.loading, kNow, handlers);
        EXPECT_EQ(action.label, QString::fromUtf8(c.label));
        EXPECT_EQ(action.face, c.face);
        // enabled() must match whether a handler name is expected, and running the action must
        // record exactly that one name.
        EXPECT_EQ(action.enabled(), *c.runs != 0);
        if (action.enabled()) {
            action.action();
            EXPECT_EQ(ran, QStringList{QString::fromLatin1(c.runs)});
        }
    }
    // primary with an empty action ignores the given colours and yields the disabled face with
    // white text.
    const QuizV2CardAction inert = QuizV2CardAction::primary(QStringLiteral("Go"), {}, Qt::red, Qt::darkRed);
    EXPECT_EQ(inert.label, QStringLiteral("Go"));
    EXPECT_EQ(inert.face, QuizV2Palette::disabledFace());
    EXPECT_EQ(inert.text, QColor(Qt::white));
}

TEST(QuizV2CatalogRulesTest, Countdown)
{
    // Under an hour only minutes show, with seconds dropped (59m 59s gives 59m); from an hour,
    // hours and minutes; from a day, days and hours. Both 30 seconds ahead and 10 minutes past
    // give 1m.
    const struct {
        qint64 seconds;
        const char *text;
    } cases[] = {{90, "1m"}, {59 * 60 + 59, "59m"}, {3600 + 20 * 60 + 5, "1h 20m"}, {25 * 3600, "1d 1h"},
                 {2 * 86400 + 5 * 3600 + 59, "2d 5h"}, {30, "1m"}, {-600, "1m"}};
    for (const auto &c : cases)
        EXPECT_EQ(QuizV2CatalogRules::formatCountdown(kNow.addSecs(c.seconds), kNow), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(QuizV2CatalogRulesTest, Grid)
{
    using QuizV2CatalogRules::GridLayout;
    // The first value taken twice from the available width gives the second, capped and floored at
    // 0: 840 - 2·40 = 760, 1600 - 80 capped to 1100, 30 - 40 floored to 0. Two columns appear from
    // 760, with (760 - 20) / 2 = 370 and (1100 - 20) / 2 = 540.
    const struct {
        double available;
        int cards;
        bool tablet;
        GridLayout layout;
    } cases[] = {
        {1280, 1, true, {48, 700, 1, 700}},     // one card stays at most 700 wide
        {400, 1, false, {20, 360, 1, 360}},
        {840, 2, true, {40, 760, 2, 370}},      // content 760: side by side
        {839, 2, true, {40, 759, 1, 759}},
        {1600, 3, true, {40, 1100, 2, 540}},
        {650, 2, true, {20, 610, 1, 610}},
        {30, 2, false, {20, 0, 1, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QuizV2CatalogRules::gridLayout(c.available, c.cards, c.tablet), c.layout) << c.available << " " << c.cards;
}

TEST(QuizV2ResultsRulesTest, ReviewPairsAndTexts)
{
    const QuizV2Question q1{"q1", "One?", std::nullopt, {"a", "b"}};
    const QuizV2Question q1Later{"q1", "One again?", std::nullopt, {"c", "d"}};
    const QuizV2Question q2{"q2", "Two?", std::nullopt, {"e", "f"}};
    const QList<QuizV2ReviewItem> review{{"q2", 1, 1, std::nullopt}, {"gone", 0, 0, std::nullopt}, {"q1", 5, std::nullopt, "why"}};
    // Review order is kept, the "gone" item with no question is dropped, and of the two q1
    // questions the later one is paired.
    const auto pairs = QuizV2ResultsRules::reviewPairs(review, {q1, q2, q1Later});
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_EQ(pairs[0].second, q2);
    EXPECT_EQ(pairs[1].second, q1Later);
    // With no questions there are no pairs, whatever the review holds.
    EXPECT_TRUE(QuizV2ResultsRules::reviewPairs(review, {}).isEmpty());

    // q2's selected index equals its correct one; the unanswered q1 item is not correct.
    EXPECT_TRUE(QuizV2ResultsRules::isCorrect(pairs[0].first));
    EXPECT_FALSE(QuizV2ResultsRules::isCorrect(pairs[1].first));
    // Indexes resolve against q1Later's options c and d: a negative or out-of-range selection
    // reads Not answered, and an out-of-range correct index reads a dash.
    const struct {
        QuizV2ReviewItem item;
        const char *yours;
        const char *correct;
    } texts[] = {
        {{"q", 1, 0, std::nullopt}, "Your answer: c", "Correct answer: d"},
        {{"q", 1, std::nullopt, std::nullopt}, "Your answer: Not answered", "Correct answer: d"},
        {{"q", 7, -1, std::nullopt}, "Your answer: Not answered", "Correct answer: —"},
        {{"q", 0, 2, std::nullopt}, "Your answer: Not answered", "Correct answer: c"},
    };
    for (const auto &t : texts) {
        EXPECT_EQ(QuizV2ResultsRules::yourAnswerText(t.item, q1Later), QString::fromUtf8(t.yours));
        EXPECT_EQ(QuizV2ResultsRules::correctAnswerText(t.item, q1Later), QString::fromUtf8(t.correct));
    }
}

TEST(QuizV2ResultsRulesTest, SheetBodiesAndPinning)
{
    using Body = QuizV2ResultsRules::SheetBody;
    // me is ranked 25 and missing from the entries, which is the pinned arrangement.
    const QuizV2LeaderboardEntry me{25, "me", "Me", std::nullopt, std::nullopt, 10, 1, std::nullopt};
    const QuizV2LeaderboardEntry other{1, "o", "O", std::nullopt, std::nullopt, 99, 5, std::nullopt};
    // Loading outranks an error code, so this state still shows the spinner.
    QuizV2State loading;
    loading.isLoading = true;
    loading.errorCode = QStringLiteral("FORBIDDEN");
    QuizV2State forbidden;
    forbidden.errorCode = QStringLiteral("FORBIDDEN");
    QuizV2State failed;
    failed.errorCode = QStringLiteral("NETWORK_ERROR");
    QuizV2State empty;
    // Zero participants gives the empty body even though a board was received.
    empty.leaderboard = QuizV2LeaderboardResponse{"cup", "beginner", 0, {}, std::nullopt};
    QuizV2State rows;
    rows.leaderboard = QuizV2LeaderboardResponse{"cup", "beginner", 100, {other}, me};
    const struct {
        const char *name;
        QuizV2State state;
        Body body;
    } cases[] = {{"loading", loading, Body::spinner},
                 {"forbidden", forbidden, Body::forbidden},
                 {"failed", failed, Body::failed},
                 {"no participants", empty, Body::empty},
                 {"rows", rows, Body::rows}};
    for (const auto &c : cases)
        EXPECT_EQ(QuizV2ResultsRules::sheetBodyFor(c.state), c.body) << c.name;

    EXPECT_TRUE(QuizV2ResultsRules::isPinned(*rows.leaderboard));
    QuizV2LeaderboardResponse listed = *rows.leaderboard;
    listed.entries.append(me);
    // Once listed among the entries the learner is not pinned, and with no currentUser there is
    // nothing to pin.
    EXPECT_FALSE(QuizV2ResultsRules::isPinned(listed));
    listed.currentUser.reset();
    EXPECT_FALSE(QuizV2ResultsRules::isPinned(listed));
}
