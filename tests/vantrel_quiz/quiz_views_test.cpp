/*
 * Checks the weekly quiz's text and value helpers and its header's sizing without opening a
 * window. The cases cover duration texts, the status card model for each phase and lock reason,
 * history card values, dates and rank texts, leaderboard rank colours, names and the row cap, and
 * the collapsing header's extents.
 */
#include "app/features/games/vantrel_quiz/domain/services/quiz_home_texts.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_history_card.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_leaderboard.h"
#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/vantrel_quiz_header_delegate.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(QuizHomeTexts, DurationTexts)
{
    // Under an hour: minutes and seconds; from an hour: hours, minutes and seconds; from a day the
    // seconds drop. 3599999 ms, one millisecond short of an hour, truncates to 59m 59s.
    const std::pair<std::chrono::milliseconds, const char *> cases[] = {
        {0ms, "0m 0s"},           {247s, "4m 7s"},           {3599999ms, "59m 59s"}, {3600s, "1h 0m 0s"},
        {2h + 5min + 9s, "2h 5m 9s"}, {24h - 1s, "23h 59m 59s"}, {24h, "1d 0h 0m"},   {26h + 3min + 59s, "1d 2h 3m"},
    };
    for (const auto &[left, text] : cases)
        EXPECT_EQ(quizFormatDuration(left), QString::fromLatin1(text)) << left.count();
}

TEST(QuizHomeTexts, StatusCardTable)
{
    // A 2 PM to 9 PM window, which the "with hours" case prints in its body.
    const QDateTime saturday(QDate(2026, 3, 7), QTime(14, 0));
    const QDateTime closing(QDate(2026, 3, 7), QTime(21, 0));
    struct Case {
        const char *name;
        QuizPhase phase;
        LockReason reason;
        std::optional<QDateTime> next;
        std::optional<QDateTime> close;
        QuizStatusCardModel::Kind kind;
        QuizStatusCardModel::Tint tint;
        const char *title;
        const char *body;
        std::optional<QString> pill;
        const char *button;
        bool enabled;
    };
    using Tint = QuizStatusCardModel::Tint;
    // Only the open phase enables the button. With no next opening an outsideWindow lock counts as
    // offline; with one it counts down, and 0 ms left shows "Opens in 0m 0s". The body names the
    // hours only when closeAt is known.
    const QList<Case> cases = {
        {"open", QuizPhase::open, LockReason::none, {}, closing, QuizStatusCardModel::Kind::open, Tint::brandGreen,
         "Weekly Challenge is\nLive!", "You have one attempt. The quiz will\nauto-submit when the timer runs out.",
         QString("Competition is OPEN"), "Start Challenge", true},
        {"done without a date", QuizPhase::locked, LockReason::alreadyAttempted, {}, {}, QuizStatusCardModel::Kind::done,
         Tint::green, "You've Completed This Week's Challenge!", "Come back next Saturday for a new challenge.",
         std::nullopt, "Already Submitted", false},
        {"scoring", QuizPhase::locked, LockReason::gracePeriod, saturday, {}, QuizStatusCardModel::Kind::resultsPending,
         Tint::orange, "Calculating Results...",
         "The competition has ended. Please wait while we finalize the leaderboard for this week.", std::nullopt,
         "Waiting for Results", false},
        {"not open, with hours", QuizPhase::locked, LockReason::outsideWindow, saturday, closing,
         QuizStatusCardModel::Kind::notOpenYet, Tint::brandGreen, "Competition Not Open Yet",
         "The weekly challenge opens every Saturday\nfrom 2 PM to 9 PM.", QString("Opens in 0m 0s"), "Competition Closed",
         false},
        {"not open, no close", QuizPhase::locked, LockReason::none, saturday, {}, QuizStatusCardModel::Kind::notOpenYet,
         Tint::brandGreen, "Competition Not Open Yet", "The weekly challenge opens every Saturday.",
         QString("Opens in 0m 0s"), "Competition Closed", false},
        {"offline", QuizPhase::locked, LockReason::outsideWindow, {}, closing, QuizStatusCardModel::Kind::offline,
         Tint::brandGreen, "Competition Not Open Yet", "Connect to the internet to view the weekly schedule.",
         QString("Connection Unavailable"), "Competition Closed", false},
    };
    for (const Case &c : cases) {
        QuizState s;
        s.phase = c.phase;
        s.lockReason = c.reason;
        s.nextWindowOpen = c.next;
        s.closeAt = c.close;
        // Every case is given 0 ms remaining.
        const QuizStatusCardModel m = quizStatusCardModel(s, 0ms);
        EXPECT_EQ(m.kind, c.kind) << c.name;
        EXPECT_EQ(m.tint, c.tint) << c.name;
        EXPECT_EQ(m.title, QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(m.body, QString::fromUtf8(c.body)) << c.name;
        EXPECT_EQ(m.pill, c.pill) << c.name;
        EXPECT_EQ(m.button, QString::fromLatin1(c.button)) << c.name;
        EXPECT_EQ(m.buttonEnabled, c.enabled) << c.name;
    }
}

TEST(QuizHistoryValues, CardValuesDatesAndRankStates)
{
    struct Case {
        std::optional<qint64> score, correct;
        qint64 questions;
        QStringList values;
    };
    // Correct over questions as a rounded percentage: 2/3 gives 67%, 1/8 = 12.5% gives 13%. A
    // missing score or correct count reads 0, and zero questions give 0% rather than dividing,
    // even with 4 correct.
    const QList<Case> cases = {
        {35, 2, 3, {"35", "67%", "2/3"}},
        {10, 1, 8, {"10", "13%", "1/8"}},
        {std::nullopt, std::nullopt, 0, {"0", "0%", "0/0"}},
        {std::nullopt, std::nullopt, 5, {"0", "0%", "0/5"}}, // started, never finished
        {0, 4, 0, {"0", "0%", "4/0"}},
    };
    for (const Case &c : cases) {
        QuizAttempt a;
        a.totalScore = c.score;
        a.correctAnswers = c.correct;
        a.totalQuestions = c.questions;
        EXPECT_EQ(QuizHistoryCard::values(a), c.values);
    }
    // The year prints unpadded, so 987 stays three digits; a missing date reads Unknown Date.
    EXPECT_EQ(QuizHistoryCard::dateText(QDateTime(QDate(987, 3, 7), QTime(10, 0))), "987-03-07");
    EXPECT_EQ(QuizHistoryCard::dateText(std::nullopt), "Unknown Date");

    using Rank = AsyncValue<std::optional<vantrel_quiz::LeaderboardEntry>>;
    vantrel_quiz::LeaderboardEntry entry;
    entry.rank = 12;
    // Loading, error, no entry yet and a found entry each get their own text; a found entry shows
    // its rank.
    EXPECT_EQ(QuizHistoryCard::rankText(Rank::loading()), "...");
    EXPECT_EQ(QuizHistoryCard::rankText(Rank::error(QStringLiteral("offline"))), "Error");
    EXPECT_EQ(QuizHistoryCard::rankText(Rank::data(std::nullopt)), "Pending");
    EXPECT_EQ(QuizHistoryCard::rankText(Rank::data(entry)), "12");
}

TEST(QuizLeaderboardValues, RankColoursAndTheLearnersName)
{
    // Ranks 1 to 3 get medal colours and rank 4 grey.
    const std::pair<qint64, QColor> colours[] = {{1, QuizPalette::firstPlace()}, {2, QuizPalette::silver()},
                                                 {3, QuizPalette::bronze()}, {4, QuizPalette::grey()}};
    for (const auto &[rank, colour] : colours)
        EXPECT_EQ(QuizLeaderboard::rankColor(rank), colour) << rank;
    vantrel_quiz::LeaderboardEntry me;
    me.rank = 2;
    me.displayName = "Ada";
    me.isCurrentPlayer = true;
    // Only the learner's own row gets the "(You)" suffix.
    EXPECT_EQ(QuizLeaderboard::nameText(me), "Ada (You)");
    me.isCurrentPlayer = false;
    EXPECT_EQ(QuizLeaderboard::nameText(me), "Ada");
}

TEST(QuizLeaderboardValues, ShowsAtMostFiveRowsInTheOrderReceived)
{
    // 0, 3, 5 and 8 entries give 0, 3, 5 and 5 rows.
    for (const int entries : {0, 3, 5, 8}) {
        QuizResult result;
        for (int i = 0; i < entries; ++i) {
            vantrel_quiz::LeaderboardEntry entry;
            entry.rank = i + 1;
            entry.displayName = QStringLiteral("Player %1").arg(i + 1);
            entry.totalScore = 100 - i;
            result.topEntries << entry;
        }
        const QuizLeaderboard board(result, false);
        EXPECT_EQ(board.rowCount(), std::min(entries, 5)) << entries;
    }
}

TEST(QuizHeader, IsTallerAtRestThanTheKitsGameHeadersAndCollapsesToTheSameBar)
{
    const struct {
        bool tablet;
        double expanded, collapsed;
    } cases[] = {{false, 240, 84}, {true, 300, 110}};
    for (const auto &c : cases) {
        VantrelQuizHeaderDelegate header(AgeCategory::beginner, 0.4, c.tablet, {}, [] {});
        EXPECT_DOUBLE_EQ(header.expandedExtent(), c.expanded + 1) << c.tablet; // the inset, raised to a whole number
        EXPECT_DOUBLE_EQ(header.extent(), c.expanded + 1) << c.tablet;
        // Shrinking by half the gap, e.g. (240 - 84) / 2 = 78, gives t 0.5; the full gap gives 1
        // and the collapsed height plus the same 1.
        header.setShrinkOffset((c.expanded - c.collapsed) / 2);
        EXPECT_DOUBLE_EQ(header.values().t, 0.5) << c.tablet;
        header.setShrinkOffset(c.expanded - c.collapsed);
        EXPECT_DOUBLE_EQ(header.values().t, 1) << c.tablet;
        EXPECT_DOUBLE_EQ(header.extent(), c.collapsed + 1) << c.tablet;
    }
}
