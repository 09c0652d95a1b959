/*
 * Drives the competitions catalogue, the leaderboard sheet and the results screen through the real
 * router against the fake server, at a landscape and a portrait window size. The leaderboard test
 * is table driven: each case serves one reply on the board path, taps the catalogue card's
 * Leaderboard action, then checks the sheet's body, texts, row highlighting, pinned row and
 * blurred backdrop. The results tests open the results route with and without a finished attempt.
 * They check the empty text and where Back leads, and that a review whose questions the controller
 * never received shows no cards.
 */
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_v2_results_screen.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_leaderboard_row.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_leaderboard_sheet.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_review_list.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_palette.h"
#include "app/shared/widgets/modals/overlay_modal.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/vantrel_quiz/quiz_v2_screen_harness.h"

#include <gtest/gtest.h>

namespace {

using Harness = QuizV2ScreenHarness;
using SheetBody = QuizV2ResultsRules::SheetBody;

// Board path the sheet requests; its query carries the category checked after each tap.
const QString kBoard = QStringLiteral("/quiz/v2/cup/leaderboard");

// One leaderboard entry in the server's JSON shape. The display name and score derive from the
// rank, so rank 3 gives "Pupil 3" with 500 - 30 = 470. A nullopt school leaves institutionName out
// entirely, which drives the sheet to its fallback text.
QJsonObject boardEntry(int rank, const QString &userId, std::optional<QString> school = QStringLiteral("Hill School"))
{
    QJsonObject o{{"rank", rank},        {"userId", userId}, {"displayName", QStringLiteral("Pupil %1").arg(rank)},
                  {"totalScore", 500 - rank * 10}, {"correctAnswers", 5}};
    if (school)
        o.insert("institutionName", *school);
    return o;
}

// `listed` entries from rank 1; the learner "u1" at `myRank` (none: absent).
QJsonObject board(int listed, int participants, std::optional<int> myRank)
{
    QJsonArray entries;
    // Rank 2 is always listed without a school, so any board with two or more rows exercises the
    // "Student" fallback checked at row index 1. The learner's id "u1" replaces the generic
    // "p<rank>" only at myRank, which is how a listed row is recognised as the learner's.
    for (int rank = 1; rank <= listed; ++rank)
        entries.append(boardEntry(rank, myRank == rank ? QStringLiteral("u1") : QStringLiteral("p%1").arg(rank),
                                  rank == 2 ? std::nullopt : std::optional<QString>(QStringLiteral("Hill School"))));
    // totalParticipants can exceed the listed entries, as in the pinned case with 25 participants
    // and 20 rows.
    QJsonObject o{{"quizId", "cup"}, {"category", "beginner"}, {"totalParticipants", participants}, {"entries", entries}};
    // currentUser is sent whenever the learner has a rank, even when that rank is also listed;
    // pinning needs it to be missing from the entries.
    if (myRank)
        o.insert("currentUser", boardEntry(*myRank, QStringLiteral("u1")));
    return o;
}

} // namespace

TEST(QuizV2LeaderboardSheet, ShowsEachBodyFollowingTheController)
{
    // One case per sheet body; message and participants are the exact expected texts, empty where
    // the body shows none.
    struct Case {
        const char *state;
        FakeReply reply;
        SheetBody body;
        const char *message;
        const char *participants;
        int rows;
        int highlightedAt; // -1: none in the list
        bool pinned;
    };
    // In "in-list" the learner holds rank 3, so row index 2 is highlighted; in "pinned" rank 23
    // falls past the 20 listed rows, so no listed row is highlighted and a separate pinned row
    // carries the learner. The loading reply never answers, which holds the sheet on its spinner.
    const QList<Case> cases{
        {"loading", FakeReply::neverAnswer(), SheetBody::spinner, "", "", 0, -1, false},
        {"forbidden", FakeReply::error(403, "FORBIDDEN", "no"), SheetBody::forbidden, "This leaderboard isn't available to you.", "", 0, -1, false},
        {"failed", FakeReply::error(500, "INTERNAL_ERROR", "broke"), SheetBody::failed, "Couldn't load the leaderboard. Try again later.", "", 0, -1,
         false},
        {"empty", FakeReply::json(200, board(0, 0, std::nullopt)), SheetBody::empty, "No participants yet.", "", 0, -1, false},
        {"one", FakeReply::json(200, board(1, 1, 1)), SheetBody::rows, "", "1 participants", 1, 0, false},
        {"in-list", FakeReply::json(200, board(5, 5, 3)), SheetBody::rows, "", "5 participants", 5, 2, false},
        {"pinned", FakeReply::json(200, board(20, 25, 23)), SheetBody::rows, "", "25 participants", 20, -1, true},
    };
    // Each case gets a fresh harness at each size, so no controller state carries over between
    // cases.
    for (const QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.state) + " " + std::to_string(size.width()));
            Harness h(size);
            // An attempted catalogue gives the card its Leaderboard action and the score 210.
            h.server.on("GET", Harness::catalogPath, FakeReply::json(200, Harness::catalog(true)));
            h.server.on("GET", kBoard, c.reply);
            QuizV2CatalogScreen *catalog = h.openCatalog();
            ASSERT_TRUE(catalog);
            QuizV2CatalogCard *card = catalog->cards().first();
            ASSERT_EQ(card->actionLabel(), QStringLiteral("Leaderboard"));
            ASSERT_TRUE(card->actionButton()->isEnabled());
            EXPECT_EQ(card->scoreText(), QStringLiteral("Score: 210"));
            h.tap(card->actionButton());
            // Exactly one board request per tap.
            ASSERT_TRUE(h.waitFor([&] { return h.server.count("GET", kBoard) == 1; }));
            // The learner's level ("beginner" without one), not the competition's category.
            EXPECT_EQ(h.server.requests("GET", kBoard).first().query.queryItemValue("category"), QStringLiteral("beginner"));
            auto *sheet = h.window.findChild<QuizV2LeaderboardSheet *>();
            ASSERT_TRUE(sheet);
            // Waits for the controller's state to be turned into the expected body before reading
            // any text.
            ASSERT_TRUE(h.waitFor([&] { return sheet->body() == c.body; }));
            EXPECT_EQ(sheet->messageText(), QString::fromUtf8(c.message));
            EXPECT_EQ(sheet->participantsText(), QString::fromUtf8(c.participants));
            ASSERT_EQ(sheet->rows().size(), c.rows);
            for (int i = 0; i < sheet->rows().size(); ++i) {
                QuizV2LeaderboardRow *row = sheet->rows().at(i);
                // Checked on every row, so a second highlighted or "You · " row would fail as well
                // as a missing one.
                EXPECT_EQ(row->isHighlighted(), i == c.highlightedAt) << i;
                EXPECT_EQ(row->nameText().startsWith(QStringLiteral("You · ")), i == c.highlightedAt) << i;
            }
            if (c.rows >= 2) {
                EXPECT_EQ(sheet->rows().at(1)->institutionText(), QStringLiteral("Student"));
            }
            // ASSERT so the pinned row is never dereferenced when absent.
            ASSERT_EQ(sheet->pinnedRow() != nullptr, c.pinned);
            if (c.pinned) {
                EXPECT_TRUE(sheet->pinnedRow()->isHighlighted());
                // The pinned row's name comes from the currentUser entry, boardEntry(23).
                EXPECT_EQ(sheet->pinnedRow()->nameText(), QStringLiteral("You · Pupil 23"));
                // With 20 rows plus a pinned row the sheet must fit in three quarters of the
                // window height; the +1 absorbs truncating the fractional limit.
                EXPECT_LE(sheet->height(), int(h.window.height() * 0.75) + 1);
            }
            // The sheet's width stays within its maxWidth constant as converted by px for this
            // window.
            EXPECT_LE(sheet->width(), sheet->px(QuizV2LeaderboardSheet::maxWidth));
            h.save("quiz-v2-leaderboard", QString::fromUtf8(c.state));
            // The page under the sheet keeps its cards: the blurred backdrop is not bare page at a card's centre.
            {
                OverlayModal *modal = ContextExtensions::currentModal();
                ASSERT_TRUE(modal);
                QuizV2CatalogCard *under = catalog->cards().first();
                const QPoint centre = under->mapTo(modal->parentWidget(), under->rect().center());
                const QImage &backdrop = modal->backdrop();
                const QColor page = QuizV2Palette::pageBackground();
                // The backdrop image is in device pixels, so the logical centre is scaled by its
                // device pixel ratio before sampling.
                const QColor seen = backdrop.pixelColor(centre * backdrop.devicePixelRatio());
                // A summed per-channel distance above 6 means something other than the plain page
                // colour was captured under the card's centre.
                EXPECT_GT(std::abs(seen.red() - page.red()) + std::abs(seen.green() - page.green()) + std::abs(seen.blue() - page.blue()), 6)
                    << seen.name().toStdString();
            }
            // The spinner case stops after the backdrop check and does not try Escape.
            if (c.body == SheetBody::spinner)
                continue;
            // Escape closes the sheet; the catalogue stays.
            QTest::keyClick(ContextExtensions::currentModal(), Qt::Key_Escape);
            h.settle();
            EXPECT_EQ(h.router->currentLocation(), QStringLiteral("/game/quiz-v2"));
        }
    }
}

TEST(QuizV2ResultsScreen, ShowsTheResultOrItsAbsence)
{
    for (const QSize size : {QSize(1280, 720), QSize(720, 1280)}) {
        SCOPED_TRACE(size.width());
        Harness h(size);
        h.openCatalog();
        // Pushed over the catalogue, so Back has a route to pop.
        h.router->push(QStringLiteral("/game/quiz-v2/results"));
        h.settle();
        auto *screen = h.window.findChild<QuizV2ResultsScreen *>();
        ASSERT_TRUE(screen);
        // Nothing was finished in this harness, so the controller has no result and the screen
        // shows only its empty text.
        ASSERT_TRUE(screen->emptyText());
        EXPECT_EQ(screen->emptyText()->text(), QStringLiteral("No quiz result to display."));
        h.save("quiz-v2-results", "empty");
        // "Back to Competitions" pops back to the catalogue below.
        h.tap(screen->backButton());
        ASSERT_TRUE(h.waitFor([&] { return h.router->currentLocation() == QStringLiteral("/game/quiz-v2"); }));

        // Opened alone (nothing to pop), it goes to the catalogue.
        h.router->go(QStringLiteral("/game/quiz-v2/results"));
        h.settle();
        screen = h.window.findChild<QuizV2ResultsScreen *>();
        ASSERT_TRUE(screen);
        // Confirms Back takes its non-popping branch here.
        ASSERT_FALSE(h.router->navigator()->canPop());
        h.tap(screen->backButton());
        ASSERT_TRUE(h.waitFor([&] { return h.router->currentLocation() == QStringLiteral("/game/quiz-v2"); }));
    }
}

TEST(QuizV2ResultsScreen, SeeResultShowsNoReviewWithoutItsQuestions)
{
    Harness h;
    // Takes the unattempted cup and marks it closed with attempt 7, which makes the card offer See
    // result.
    QJsonObject closed = Harness::catalog(false)["quizzes"].toArray().first().toObject();
    closed.insert("status", "CLOSED");
    closed.insert("attemptId", 7);
    h.server.on("GET", Harness::catalogPath, FakeReply::json(200, QJsonObject{{"quizzes", QJsonArray{closed}}}));
    // Finishing attempt 7 returns the harness result, whose review names q1 to q3.
    h.server.on("POST", Harness::finishPath, FakeReply::json(200, Harness::result()));
    QuizV2CatalogScreen *catalog = h.openCatalog();
    ASSERT_TRUE(catalog);
    QuizV2CatalogCard *card = catalog->cards().first();
    ASSERT_EQ(card->actionLabel(), QStringLiteral("See result"));
    // No attempt was started here, so the controller holds no questions to pair with those review
    // items.
    h.tap(card->actionButton());
    ASSERT_TRUE(h.waitFor([&] { return h.router->currentLocation() == QStringLiteral("/game/quiz-v2/results"); }));
    auto *screen = h.window.findChild<QuizV2ResultsScreen *>();
    ASSERT_TRUE(screen);
    // A result arrived, so the empty text is absent.
    EXPECT_FALSE(screen->emptyText());
    ASSERT_TRUE(screen->reviewList());
    EXPECT_EQ(screen->reviewList()->cardCount(), 0);
    EXPECT_TRUE(screen->reviewList()->isHidden()) << "no heading without a question to pair";
}
