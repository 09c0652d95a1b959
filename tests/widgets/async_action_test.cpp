/*
 * Tests AsyncActionHelper::runAsync and OwnedDialog on a RootFixture, with FakeTime controlling
 * when the action's sleep ends so the loading card can be inspected while the action still runs.
 * runAsync takes the widget the action belongs to, the action coroutine, the card's message and a
 * busy callback. The tests read its bool result through a TaskProbe, and also check the busy
 * callback's calls, the current modal and the snack messenger once the action ends. The last test
 * pushes and closes an owned dialog route on the navigator directly.
 */
#include "app/shared/widgets/modals/app_loading_card.h"
#include "app/shared/widgets/modals/async_action_helper.h"
#include "app/shared/widgets/modals/owned_dialog.h"
#include "tests/support/fake_time.h"
#include "tests/support/run_task.h"
#include "tests/support/task_probe.h"
#include "tests/widgets/root_fixture.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// How an action ends; each waits a second of fake time, so the card can be seen while it runs.
struct Outcome {
    // Chooses which of three endings the test action takes after its fake-time sleep.
    enum Kind { value, failure, thrown } kind;
};

TEST(AsyncActionTest, ValueFailureAndThrownErrorEachFrameTheActionAlike)
{
    struct Case {
        const char *name;
        Outcome::Kind kind;
        // Expected result of runAsync: true only when the action returned a value.
        bool result;
        // Expected text of the snack bar left showing, or nullopt when there must be none.
        std::optional<QString> snack;
    };
    const QList<Case> cases = {
        {"value", Outcome::value, true, std::nullopt},
        {"failure", Outcome::failure, false, QStringLiteral("Could not save your profile")},
        {"thrown", Outcome::thrown, false, QStringLiteral("boom")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RootFixture root;
        // Shared, so that the action copied into the std::function and the test drive the same
        // clock; advancing it resumes the sleeping action.
        auto time = std::make_shared<FakeTime>();
        QList<bool> busy;
        std::function<QCoro::Task<Result<int>>()> action = [time, kind = c.kind]() -> QCoro::Task<Result<int>> {
            co_await time->sleep(1s);
            // A thrown exception must end like a returned failure: a false result and its message
            // shown in a snack.
            if (kind == Outcome::thrown)
                throw std::runtime_error("boom");
            if (kind == Outcome::failure)
                co_return std::unexpected(Failure::cache(QStringLiteral("Could not save your profile")));
            co_return 7;
        };
        // The card is up as soon as runAsync returns, before any fake time passes, so the checks
        // below see it while the action sleeps.
        TaskProbe<bool> probe(AsyncActionHelper::runAsync<int>(root.pageButton, action, QStringLiteral("Saving…"),
                                                              [&](bool b) { busy.append(b); }));
        ASSERT_TRUE(ContextExtensions::currentModal());
        auto *card = ContextExtensions::currentModal()->findChild<AppLoadingCard *>();
        ASSERT_TRUE(card);
        EXPECT_EQ(card->message(), QStringLiteral("Saving…"));
        // One second of fake time ends the action's sleep; waitUntil then lets the task run until
        // it completes.
        time->advance(1s);
        ASSERT_TRUE(waitUntil([&] { return probe.done(); }));
        EXPECT_EQ(probe.value(), c.result);
        // busy turns true when the action starts and false when it ends, once each, whatever the
        // outcome.
        EXPECT_EQ(busy, (QList<bool>{true, false}));
        EXPECT_FALSE(ContextExtensions::currentModal());
        SnackBarView *snack = root.messenger->current();
        // Compared as optionals, so the value case checks that no snack is shown and the other
        // cases check its text.
        EXPECT_EQ(snack ? std::optional<QString>(snack->message()) : std::nullopt, c.snack);
    }
}

TEST(AsyncActionTest, ViewGoneMeansNoSnackNoFalseReportAndTheCardStillGoes)
{
    RootFixture root;
    auto time = std::make_shared<FakeTime>();
    // A screen pushed onto the navigator becomes the view the action belongs to.
    auto *screen = new QLabel(QStringLiteral("screen"));
    root.navigator->push(screen);
    QList<bool> busy;
    std::function<QCoro::Task<Result<int>>()> action = [time]() -> QCoro::Task<Result<int>> {
        co_await time->sleep(1s);
        co_return std::unexpected(Failure::network());
    };
    TaskProbe<bool> probe(AsyncActionHelper::runAsync<int>(screen, action, QStringLiteral("Wait"), [&](bool b) { busy.append(b); }));
    // The screen is deleted while the action sleeps; the action still runs to its end once time
    // advances.
    delete screen;
    time->advance(1s);
    ASSERT_TRUE(waitUntil([&] { return probe.done(); }));
    EXPECT_EQ(probe.value(), false);
    // Only the opening true is reported: with the view gone, the closing false never reaches the
    // busy callback.
    EXPECT_EQ(busy, QList<bool>{true});
    EXPECT_FALSE(ContextExtensions::currentModal());
    // The network failure shows no snack, because the view it would report to no longer exists.
    EXPECT_FALSE(root.messenger->current());
}

TEST(AsyncActionTest, CloseRouteRemovesOnlyTheOwnedDialog)
{
    RootFixture root;
    // pushDialog builds the dialog's content from the factory and returns its route; this dialog
    // cannot be dismissed through its barrier.
    Route *dialog = OwnedDialog::pushDialog(root.navigator, [](QWidget *) { return new QLabel(QStringLiteral("Saving")); });
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isBarrierDismissible());
    auto *later = new QLabel(QStringLiteral("later"));
    // A route pushed above the dialog shows that closing the dialog removes that route only, not
    // whatever lies on top of it.
    Route *laterRoute = root.navigator->push(later);
    OwnedDialog::closeRoute(root.navigator, dialog);
    EXPECT_FALSE(root.navigator->isActive(dialog));
    EXPECT_EQ(root.navigator->topRoute(), laterRoute);
    const int count = root.navigator->routeCount();
    OwnedDialog::closeRoute(root.navigator, dialog); // already closed: nothing
    EXPECT_EQ(root.navigator->routeCount(), count);
    // With no navigator there is nothing to push onto, so pushDialog yields null.
    EXPECT_FALSE(OwnedDialog::pushDialog(nullptr, [](QWidget *) { return new QLabel; }));
}

} // namespace
