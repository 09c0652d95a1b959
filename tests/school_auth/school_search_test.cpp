/*
 * Tests the school search at three levels. First come pure functions: the countdown formatter and
 * the helpers of the result tile. Next is schoolSearchProvider inside the accounts container. Last
 * is SchoolSearchSheet, shown as a modal over a real window. The fake clock drives the 300 ms wait
 * before each request. The fake server answers GET /institutions/public, and the tests read its q
 * parameter back. The sheet tests open the sheet in SetUp and keep its completion task, and
 * finish() waits for that task once pending deletions have run.
 */
#include "app/features/school_auth/presentation/providers/school_search_provider.h"
#include "app/features/school_auth/presentation/utils/format_countdown.h"
#include "app/features/school_auth/presentation/widgets/school_result_tile.h"
#include "app/features/school_auth/presentation/widgets/school_search_sheet.h"
#include "app/features/school_auth/presentation/widgets/search_message.h"
#include "app/features/school_auth/presentation/widgets/search_results.h"
#include "app/shared/widgets/accessibility/live_region.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/forms/text_editing_controller.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/auth/accounts_fixture.h"

namespace {

using namespace std::chrono_literals;
using Results = AsyncValue<QList<InstitutionInfo>>;

// Hours appear only from 3600 s upward: 3725 s is 1 h 2 min 5 s, giving 1:02:05, while 65 s stays
// as m:ss, giving 1:05. For 2^31 = 2147483648 s, 596523 h use 2147482800 s, and the remaining 848
// s are 14 min 8 s.
TEST(FormatCountdown, MinutesBelowAnHourHoursFromOne)
{
    const QList<std::pair<qint64, const char *>> cases{
        {3725, "1:02:05"}, {3600, "1:00:00"}, {65, "1:05"}, {9, "0:09"}, {0, "0:00"},
        {qint64(1) << 31, "596523:14:08"}, // a lock of 2^31 s still reads right
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(formatCountdown(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(SchoolResultTile, InitialsAndSubtitles)
{
    // Runs of spaces between words and at the ends are skipped, and the letters come out
    // upper-cased from the first two words.
    EXPECT_EQ(SchoolResultTile::initialsOf(QStringLiteral("st  mary   school")), QStringLiteral("SM"));
    EXPECT_EQ(SchoolResultTile::initialsOf(QStringLiteral("  oak ")), QStringLiteral("O"));
    EXPECT_EQ(SchoolResultTile::initialsOf(QString()), QString());

    const InstitutionInfo plain{QStringLiteral("1"), QStringLiteral("Oak"), QStringLiteral("OK1")};
    InstitutionInfo regional = plain;
    regional.region = QStringLiteral("North");
    InstitutionInfo emptyRegion = plain;
    emptyRegion.region = QString();
    // With the flag set, a non-empty region beats the code and an empty region falls back to the
    // code. With the flag clear, a school without a region gets no subtitle.
    EXPECT_EQ(SchoolResultTile::subtitleFor(plain, true), QStringLiteral("OK1"));
    EXPECT_EQ(SchoolResultTile::subtitleFor(plain, false), std::nullopt);
    EXPECT_EQ(SchoolResultTile::subtitleFor(regional, true), QStringLiteral("North")) << "the region wins";
    EXPECT_EQ(SchoolResultTile::subtitleFor(emptyRegion, true), QStringLiteral("OK1"));
}

class SchoolSearchTest : public AccountsFixture {
protected:
    // Listens to the member of `text` as the sheet would; the subscription goes with the returned value.
    Subscription listenTo(const QString &text, Results *into)
    {
        // The callback can fire inside listen itself: the one-letter test reads data straight
        // after this returns.
        return container->listen<Results>(schoolSearchProvider(text), [into](const Results &v) { *into = v; }, true);
    }
};

TEST_F(SchoolSearchTest, OneLetterAsksNothingAndTypingOnAbandonsTheWait)
{
    // The server has a match ready, so the empty result below comes from the length rule and not
    // from the answer.
    schools(QJsonArray{schoolJson("1", "Oak Hill")});
    Results a = Results::loading();
    // After trimming, " a " is one letter, which resolves to an empty list at once without waiting
    // for the clock.
    Subscription one = listenTo(QStringLiteral(" a "), &a);
    ASSERT_TRUE(a.hasData());
    EXPECT_TRUE(a.value().isEmpty());

    // Three keystrokes within 300 ms: each abandons the member of the text before.
    Results last = Results::loading();
    Subscription s;
    // Each reassignment of s drops the previous subscription, with 100 ms between keystrokes. Only
    // the last text lives on to send its request after the further 300 ms.
    for (const char *text : {"oa", "oak", "oak "}) {
        s = listenTo(QString::fromLatin1(text), &last);
        time->advance(100ms);
    }
    time->advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return !last.isLoading(); }));
    EXPECT_EQ(searches(), 1);
    const QList<RecordedRequest> requests = server.requests(QStringLiteral("GET"), QStringLiteral("/institutions/public"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].query.queryItemValue(QStringLiteral("q")), QStringLiteral("oak")) << "the last text, trimmed";
    ASSERT_TRUE(last.hasData());
    EXPECT_EQ(last.value().size(), 1);
    s.cancel();
    one.cancel();
    // With both subscriptions gone, no wait or request timer may be left on the fake clock.
    EXPECT_EQ(time->activeTimers(), 0);
}

// A 503 must surface as an error that carries the server's code, not as an empty list.
TEST_F(SchoolSearchTest, AFailureIsTheFailureItself)
{
    server.on(QStringLiteral("GET"), QStringLiteral("/institutions/public"),
              FakeReply::error(503, QStringLiteral("SERVICE_UNAVAILABLE"), QStringLiteral("Down")));
    Results r = Results::loading();
    Subscription s = listenTo(QStringLiteral("oak"), &r);
    time->advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return !r.isLoading(); }));
    ASSERT_TRUE(r.hasError());
    EXPECT_EQ(r.failure()->code, QStringLiteral("SERVICE_UNAVAILABLE"));
}

// The sheet in a real window over the fake back end.
class SchoolSearchSheetTest : public AccountsFixture {
protected:
    // Opens the sheet as a modal over a real host window and keeps its completion task. It settles
    // the modal so that the sheet is the current modal's child. A failed ASSERT here skips the
    // test body.
    void SetUp() override
    {
        host = new QWidget;
        openRoot(host);
        QPointer<QWidget> context(host);
        task.emplace(SchoolSearchSheet::show(context, *container));
        settleModal();
        sheet = qobject_cast<SchoolSearchSheet *>(ContextExtensions::currentModal()->child());
        ASSERT_TRUE(sheet);
    }
    void type(const QString &text) { sheet->field()->controller()->setText(text); }
    void key(Qt::Key k) { QTest::keyClick(sheet->field()->editor(), k); }
    // Sets the server's list before typing, so the request made after the 300 ms wait gets that
    // list. It then waits until the results stop loading.
    void answer(QString text, QJsonArray list)
    {
        schools(list);
        type(text);
        time->advance(300ms);
        ASSERT_TRUE(waitUntil([&] { return !sheet->results().isLoading(); }));
    }
    // Pending deletions run first, so a closed sheet is really gone. A task that ends without a
    // school reads as an empty InstitutionInfo. A task that never ends gives nullopt after a
    // failed expectation.
    std::optional<InstitutionInfo> finish()
    {
        drainDeletes();
        EXPECT_TRUE(waitUntil([this] { return task->isReady(); })) << "the sheet never answered";
        return task->isReady() ? std::optional<InstitutionInfo>(runTask(std::move(*task)).value_or(InstitutionInfo{})) : std::nullopt;
    }
    // Schools named School 0 to School n-1, with ids 0 to n-1.
    static QJsonArray many(int n)
    {
        QJsonArray list;
        for (int i = 0; i < n; ++i)
            list.append(schoolJson(QString::number(i), QStringLiteral("School %1").arg(i)));
        return list;
    }

    QWidget *host = nullptr;
    std::optional<QCoro::Task<std::optional<InstitutionInfo>>> task;
    SchoolSearchSheet *sheet = nullptr;
};

TEST_F(SchoolSearchSheetTest, ContentFollowsTheTextAndTheAnswer)
{
    using C = SchoolSearchSheet::Content;
    // Whatever shows under the field, the sheet keeps its height and draws only the present content.
    const int height = sheet->height();
    // Counts the direct children of the content's holder that are visible to it. Exactly one means
    // only the current content is drawn, and the height must still equal the height read when the
    // sheet opened.
    const auto shown = [&](const char *state) {
        ASSERT_TRUE(sheet->contentView()) << state;
        QWidget *holder = sheet->contentView()->parentWidget();
        int views = 0;
        for (QWidget *w : holder->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            views += w->isVisibleTo(holder) ? 1 : 0;
        EXPECT_EQ(views, 1) << state;
        EXPECT_EQ(sheet->height(), height) << state;
    };
    EXPECT_TRUE(sheet->field()->editorHasFocus());
    EXPECT_EQ(sheet->content(), C::hint);
    shown("hint");
    save(QStringLiteral("school-search"), QStringLiteral("hint"));
    type(QStringLiteral("o"));
    EXPECT_EQ(sheet->content(), C::hint) << "one letter";

    // A slow answer: nothing for 300 ms, then a spinner until it comes.
    server.on(QStringLiteral("GET"), QStringLiteral("/institutions/public"), FakeReply::json(200, QJsonArray{}).after(2000ms));
    // Two letters start the wait, and for those 300 ms the area under the field is empty instead
    // of showing the hint.
    type(QStringLiteral("oa"));
    EXPECT_EQ(sheet->content(), C::nothing);
    time->advance(299ms);
    EXPECT_EQ(sheet->content(), C::nothing);
    time->advance(1ms);
    EXPECT_EQ(sheet->content(), C::spinner);
    shown("pending");
    save(QStringLiteral("school-search"), QStringLiteral("pending"));
    ASSERT_TRUE(waitUntil([&] { return sheet->content() != C::spinner; }));
    EXPECT_EQ(sheet->content(), C::noMatch);
    const auto *noMatch = qobject_cast<SearchMessage *>(sheet->contentView());
    ASSERT_TRUE(noMatch);
    EXPECT_EQ(noMatch->text(), QStringLiteral("No schools match \"oa\". Check the spelling or ask your teacher."));
    // The no-match text is announced exactly once through the live region.
    EXPECT_EQ(LiveRegion::announced(noMatch), QStringList{noMatch->text()});
    shown("no-match");
    save(QStringLiteral("school-search"), QStringLiteral("no-match"));

    // 49 and 50 sit at the boundary: every tile shows in both cases, and only 50 adds the message
    // asking for more of the name.
    for (int n : {49, 50}) {
        answer(QStringLiteral("school %1").arg(n), many(n));
        auto *list = qobject_cast<SearchResults *>(sheet->contentView());
        ASSERT_TRUE(list) << n;
        EXPECT_EQ(list->tiles().size(), n);
        EXPECT_EQ(list->moreMessage() != nullptr, n == 50) << n;
        if (n == 50) {
            EXPECT_EQ(list->moreMessage()->text(), QStringLiteral("Showing the first 50. Type more of the name."));
            shown("fifty");
            save(QStringLiteral("school-search"), QStringLiteral("fifty"));
        }
    }

    // Offline, then Retry asks again for the same text.
    server.on(QStringLiteral("GET"), QStringLiteral("/institutions/public"), FakeReply::closeConnection());
    type(QStringLiteral("pine"));
    time->advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return sheet->content() == C::error; }));
    auto *error = qobject_cast<SearchError *>(sheet->contentView());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message()->text(), QStringLiteral("You're offline. Check your connection and try again."));
    shown("offline");
    save(QStringLiteral("school-search"), QStringLiteral("offline"));
    // The server now has an answer. Retry must send the same text again, still after the 300 ms
    // wait, and add exactly one search.
    schools(QJsonArray{schoolJson("p", "Pine Primary")});
    const int before = searches();
    error->retryButton()->activate();
    time->advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return sheet->content() == C::results; }));
    EXPECT_EQ(searches(), before + 1);
    const QList<RecordedRequest> requests = server.requests(QStringLiteral("GET"), QStringLiteral("/institutions/public"));
    EXPECT_EQ(requests.last().query.queryItemValue(QStringLiteral("q")), QStringLiteral("pine"));
}

TEST_F(SchoolSearchSheetTest, KeysMoveTheHighlightAndChoose)
{
    // Arrows on an empty list go to the field; Enter with nothing highlighted does not close.
    key(Qt::Key_Down);
    EXPECT_EQ(sheet->highlighted(), -1);
    answer(QStringLiteral("oak"),
           QJsonArray{schoolJson("a", "Oak"), schoolJson("b", "Oak", "OK2"), schoolJson("c", "Elm", "EL1")});
    struct Step {
        Qt::Key key;
        int highlight;
    };
    // Down from no highlight goes to 0, Up from 0 wraps to 2, and Down from 2 wraps back to 0.
    // Return before any highlight leaves it at -1 and keeps the sheet open.
    const QList<Step> steps{{Qt::Key_Return, -1}, {Qt::Key_Down, 0}, {Qt::Key_Up, 2}, {Qt::Key_Down, 0},
                            {Qt::Key_Down, 1},    {Qt::Key_Down, 2}, {Qt::Key_Down, 0}};
    for (const Step &s : steps) {
        key(s.key);
        EXPECT_EQ(sheet->highlighted(), s.highlight) << s.key;
    }
    EXPECT_FALSE(task->isReady());
    auto *list = qobject_cast<SearchResults *>(sheet->contentView());
    ASSERT_TRUE(list);
    // Codes only for the names that repeat; a region wins over the code.
    EXPECT_EQ(list->tiles()[0]->subtitle(), std::nullopt) << "no code given";
    EXPECT_EQ(list->tiles()[1]->subtitle(), QStringLiteral("OK2"));
    EXPECT_EQ(list->tiles()[2]->subtitle(), std::nullopt);
    // From index 0, one Down highlights index 1, the Oak with code OK2, so Return completes with
    // school b and removes the modal.
    key(Qt::Key_Down);
    save(QStringLiteral("school-search"), QStringLiteral("highlighted"));
    key(Qt::Key_Return);
    const auto chosen = finish();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, QStringLiteral("b"));
    EXPECT_EQ(ContextExtensions::currentModal(), nullptr);
}

TEST_F(SchoolSearchSheetTest, EscapeAndARemovalByAnythingElseCompleteWithNothing)
{
    // Escape completes the task with no school.
    key(Qt::Key_Escape);
    EXPECT_EQ(finish(), InstitutionInfo{}) << "completed without a school";
    // A second sheet, removed by someone else (the session's overlay closer).
    task.emplace(SchoolSearchSheet::show(host, *container));
    settleModal();
    ContextExtensions::removeModal();
    EXPECT_EQ(finish(), InstitutionInfo{});
    // Neither sheet may leave a timer running after it closes.
    EXPECT_EQ(time->activeTimers(), 0);
}

} // namespace
