/*
 * Widget tests for the profile tab, built on ProfileFixture, which opens a window for a given
 * user, pupil flag, played days, size and sign-out repository. Each test opens the window,
 * switches to the profile tab, and then reads the card's texts, the option rows, the dialogs, the
 * router location and the session state. The helpers find widgets by type or object name among the
 * window's children, so they see only what is currently built. Logout tests drive the fixture's
 * clock with time->advance and settle, which makes the one-second loading card and the order of
 * the exit steps checkable without real waiting.
 */
#include "app/core/providers/session_exit_providers.h"
#include "app/core/theme/app_theme.h"
#include "app/features/profile/presentation/screens/profile_view.h"
#include "app/shared/widgets/buttons/round_icon_button.h"
#include "app/features/profile/presentation/widgets/logout_button.h"
#include "app/features/profile/presentation/widgets/user_profile_card.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/buttons/hover_nudge.h"
#include "app/shared/widgets/buttons/options_block.h"
#include "app/shared/widgets/modals/app_loading_card.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "app/shared/widgets/onboarding/institution_badge.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/profile/profile_fixture.h"

#include <QSequentialAnimationGroup>

namespace {

using namespace std::chrono_literals;

// Every learner has uid u1 and the same avatar; giving a school also sets the role to student, so
// pupil cases carry both institution fields.
AuthUser learner(std::optional<QString> name, std::optional<QString> email, std::optional<QDateTime> created,
                 std::optional<QString> school = std::nullopt)
{
    AuthUser user;
    user.uid = QStringLiteral("u1");
    user.displayName = name;
    user.email = email;
    user.creationTime = created;
    user.photoUrl = QStringLiteral("avatar_05");
    user.institutionName = school;
    if (school)
        user.institutionRole = QStringLiteral("student");
    return user;
}

class ProfileViewTest : public ProfileFixture {
protected:
    // Null when there is no home or the current tab view is not a ProfileView, so tests must check
    // it again after any navigation.
    ProfileView *profile() const { return home() ? qobject_cast<ProfileView *>(home()->tabView()) : nullptr; }
    // The rows of an option group, by their labels.
    static QStringList rowLabels(OptionsBlock *block)
    {
        QStringList labels;
        // Labels come back in the order findChildren returns the rows, which is the order the
        // tests compare against.
        for (OptionRow *row : block->findChildren<OptionRow *>())
            labels << row->accessibleName();
        return labels;
    }
    // value(index) gives null for an index out of range instead of failing.
    static OptionRow *row(OptionsBlock *block, int index) { return block->findChildren<OptionRow *>().value(index); }
    ConfirmDialog *confirmDialog() const
    {
        // Only a visible dialog counts, so a dialog that was closed but not yet destroyed reads as
        // none.
        for (ConfirmDialog *d : window.findChildren<ConfirmDialog *>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
    bool loadingShown() const
    {
        // The sign-out card is recognised by the current overlay modal holding an AppLoadingCard,
        // which tells it apart from the plain loading dialog found by object name below.
        OverlayModal *modal = ContextExtensions::currentModal();
        return modal && qobject_cast<AppLoadingCard *>(modal->child());
    }
    // The title and message of the plain loading dialog on screen; empty when there is none.
    QStringList loadingDialogTexts() const
    {
        QStringList texts;
        for (QWidget *card : window.findChildren<QWidget *>(QStringLiteral("loadingDialogCard")))
            if (card->isVisible())
                for (AppText *text : card->findChildren<AppText *>())
                    texts << text->text();
        return texts;
    }
    // A failed ASSERT_TRUE here only returns from this helper, so callers go on to check the
    // resulting state themselves.
    void confirmLogout(bool confirm)
    {
        click(profile()->logoutButton());
        ConfirmDialog *dialog = confirmDialog();
        ASSERT_TRUE(dialog);
        click(confirm ? dialog->confirmButton() : dialog->cancelButton());
    }
};

} // namespace

// One parameterized case: the fixture inputs, then the expected name, email line, corner button
// label and route, activity row label, streak text and whether the institution badge shows.
struct ProfileCase {
    const char *label;
    std::optional<AuthUser> user;
    bool pupil;
    std::optional<QStringList> played;
    QString name, email, button, route, activity, streak;
    bool badge;
};

// The three entries are indexed by the Range(0, 3) instantiation below, so adding a case needs
// that range widened too.
QList<ProfileCase> profileCases()
{
    return {
        {"personal", learner(QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.com"), QDateTime(QDate(2024, 5, 1), QTime(10, 0))),
         false, QStringList{QStringLiteral("2026-03-01"), QStringLiteral("2026-03-02")}, QStringLiteral("Ada Lovelace"),
         QStringLiteral("ada@example.com • Joined since 2024"), QStringLiteral("Edit profile"), QStringLiteral("/edit-profile"),
         QStringLiteral("Global Players"), QStringLiteral("2-Day Hot Streak!"), false},
        {"pupil", learner(QStringLiteral("Ben Demo"), std::nullopt, std::nullopt, QStringLiteral("Hill School")), true, std::nullopt,
         QStringLiteral("Ben Demo"), QString(), QStringLiteral("Change avatar"), QStringLiteral("/register-avatar?isEditing=true"),
         QStringLiteral("Play Classmates"), QStringLiteral("0-Day Hot Streak!"), true},
        // Nothing known: the fallbacks, and a gap in the played days ends the streak.
        {"fallbacks", learner(std::nullopt, std::nullopt, std::nullopt), false,
         QStringList{QStringLiteral("2026-02-27"), QStringLiteral("2026-02-28")}, QStringLiteral("Scholar Ninja"),
         QStringLiteral("learner@vantrel.invalid • Joined since 2026"), QStringLiteral("Edit profile"), QStringLiteral("/edit-profile"),
         QStringLiteral("Global Players"), QStringLiteral("0-Day Hot Streak!"), false},
    };
}

// The parameter is an index into profileCases().
class UserProfileCardTest : public ProfileViewTest, public ::testing::WithParamInterface<int> {};

TEST_P(UserProfileCardTest, TheCardAndGroupsFollowTheLearnerAndTheSession)
{
    const ProfileCase c = profileCases().at(GetParam());
    // A case with no played days passes nullopt, which gives the 0-day streak in the pupil case.
    open({.user = c.user, .pupil = c.pupil, .playedDates = c.played});
    openProfileTab();
    ProfileView *view = profile();
    ASSERT_TRUE(view);
    UserProfileCard *card = view->card();
    EXPECT_EQ(card->nameText(), c.name);
    EXPECT_EQ(card->emailText(), c.email);
    EXPECT_EQ(card->streakText(), c.streak);
    // Only the pupil case, whose learner has a school, expects a badge.
    EXPECT_EQ(card->badge() != nullptr, c.badge);
    EXPECT_EQ(rowLabels(view->activitySection()), QStringList{c.activity});
    EXPECT_EQ(rowLabels(view->preferencesSection()), (QStringList{"Settings", "Help & Support"}));
    ASSERT_TRUE(card->cornerButton());
    EXPECT_EQ(card->cornerButton()->accessibleName(), c.button);
    save(QStringLiteral("profile"), QString::fromLatin1(c.label));
    click(card->cornerButton());
    // Personal and fallback learners go to the edit page; the pupil goes to the avatar page in
    // editing mode.
    EXPECT_EQ(router->currentLocation(), c.route);
    // After going back the profile view is looked up again, because the pointer from before the
    // navigation may no longer be current.
    router->back();
    settle();
    ASSERT_TRUE(profile());
    click(row(profile()->activitySection(), 0));
    // The first activity row leads to the same route whatever its label, including the pupil's
    // classmates row.
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/global-players"));
}

INSTANTIATE_TEST_SUITE_P(Learners, UserProfileCardTest, ::testing::Range(0, 3));

// On the white page of a small tablet the white card shows where it ends on all four sides: a shade lies in
// the band around its face, and the face itself is white.
TEST_F(ProfileViewTest, TheWhiteCardShowsItsEdgesOnTheWhitePage)
{
    open({.size = QSize(700, 768), .user = learner(QStringLiteral("Ada"), std::nullopt, std::nullopt)});
    openProfileTab();
    ASSERT_TRUE(profile());
    UserProfileCard *card = profile()->card();
    settleForPicture();
    const QImage picture = window.grab().toImage();
    const QRect box(card->mapTo(&window, QPoint(0, 0)), card->size());
    // The band is the theme's card margin converted to pixels, the width in which the shade is
    // looked for.
    const int band = card->px(card->theme().components.card.margin);
    // Any pixel with a gray level below 250 counts as shade; the rectangle is scanned with
    // inclusive bounds.
    const auto shadedIn = [&](QRect area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(picture.pixel(x, y)) < 250)
                    return true;
        return false;
    };
    const QPoint mid = box.center();
    EXPECT_TRUE(shadedIn(QRect(mid.x(), box.top(), 1, band))) << "top";
    // QRect::bottom() is inclusive, so with a band of 8 and a bottom of 199 the strip covers rows
    // 192 through 199.
    EXPECT_TRUE(shadedIn(QRect(mid.x(), box.bottom() - band + 1, 1, band))) << "bottom";
    EXPECT_TRUE(shadedIn(QRect(box.left(), mid.y(), band, 1))) << "left";
    EXPECT_TRUE(shadedIn(QRect(box.right() - band + 1, mid.y(), band, 1))) << "right";
    // Four pixels past the band puts the probe on the face, which must be pure white.
    EXPECT_EQ(picture.pixel(mid.x(), box.top() + band + 4), qRgb(255, 255, 255)) << "the face";
}

TEST_F(ProfileViewTest, AtSmallTabletWidthAMenuButtonOpensTheDrawer)
{
    open({.size = QSize(700, 768), .user = learner(QStringLiteral("Ada"), QStringLiteral("ada@example.com"), std::nullopt)});
    // Selects the tab by index instead of openProfileTab, then checks that the profile view is the
    // one shown.
    selectTab(2);
    settle();
    ASSERT_TRUE(profile());
    AppHeaderButton *menu = profile()->menuButton();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->accessibleName(), QStringLiteral("Menu"));
    save(QStringLiteral("profile"), QStringLiteral("personal"));
    click(menu);
    // Jumping the drawer animation to its end lets isOpen report the finished state without
    // waiting.
    home()->drawer()->animation()->setCurrentTime(home()->drawer()->animation()->duration());
    EXPECT_TRUE(home()->drawer()->isOpen());

    // At desktop width the menu button is gone from the header.
    resize(QSize(1366, 768));
    ASSERT_TRUE(profile());
    EXPECT_FALSE(profile()->menuButton()) << "the rail is on screen at desktop width";
}

TEST_F(ProfileViewTest, PreferenceRowsOpenSettingsAndHelpFromTheKeyboard)
{
    open({.user = learner(QStringLiteral("Ada"), QStringLiteral("ada@example.com"), std::nullopt)});
    openProfileTab();
    ASSERT_TRUE(profile());
    OptionRow *settings = row(profile()->preferencesSection(), 0);
    ASSERT_TRUE(settings);
    // Return activates the settings row and Space the help row, so both keys are covered.
    settings->setFocus(Qt::TabFocusReason);
    QTest::keyClick(settings, Qt::Key_Return);
    settle();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/settings"));
    router->back();
    settle();
    OptionRow *help = row(profile()->preferencesSection(), 1);
    help->setFocus(Qt::TabFocusReason);
    QTest::keyClick(help, Qt::Key_Space);
    settle();
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/help-support"));
}

TEST_F(ProfileViewTest, LogoutAsksSignsOutWithAtLeastASecondOfCardAndGoesToSignIn)
{
    auto auth = std::make_shared<ScriptedSignOutRepository>();
    // The repository reports the sign-out, so the session can end and the route can move to
    // sign-in.
    auth->reportsSignOut = true;
    open({.user = learner(QStringLiteral("Ada"), QStringLiteral("ada@example.com"), std::nullopt), .auth = auth});
    openProfileTab();
    ASSERT_TRUE(profile());
    reveal(profile()->logoutButton());
    save(QStringLiteral("profile"), QStringLiteral("logout"));

    confirmLogout(false);
    EXPECT_EQ(auth->signOuts, 0) << "cancel changes nothing";
    EXPECT_FALSE(confirmDialog());

    // The next confirmed logout fails with this message.
    auth->signOutResult = std::unexpected(Failure::server(QStringLiteral("Sign-out failed")));
    confirmLogout(true);
    // One second on the fake clock covers the card's minimum time, so the failure is reported
    // after it.
    time->advance(1s);
    settle();
    EXPECT_EQ(auth->signOuts, 1);
    ASSERT_TRUE(messenger->current());
    EXPECT_EQ(messenger->current()->message(), QStringLiteral("Sign-out failed"));
    // A failed sign-out leaves the session ready and the learner on the home route.
    EXPECT_EQ(context->container->read(sessionStateProvider).status, SessionStatus::ready);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/"));

    // An instant sign-out, whose signed-out user ends the session at once, still shows the card for a second.
    // The failed attempt's message has gone by then.
    if (QSequentialAnimationGroup *life = messenger->currentAnimation())
        life->setCurrentTime(life->totalDuration());
    settle();
    ASSERT_FALSE(messenger->current());
    auth->signOutResult = {};
    confirmLogout(true);
    // At 999ms the card still shows and nothing has moved; the last 1ms reaches the full second.
    time->advance(999ms);
    settle();
    EXPECT_TRUE(loadingShown());
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/"));
    save(QStringLiteral("profile"), QStringLiteral("logging-out"));
    time->advance(1ms);
    // Two sign-outs counted: the failed one and this one.
    EXPECT_EQ(auth->signOuts, 2);
    ASSERT_TRUE(waitFor([&] { return router->currentLocation() == QStringLiteral("/login"); }));
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(context->container->read(sessionStateProvider).status, SessionStatus::unauthenticated);
}

// The account goes as soon as "Log Out" is confirmed: a window closed while the card still shows leaves the
// next start at the sign-in page.
class WindowClosedUnderTheCard : public ProfileViewTest, public ::testing::WithParamInterface<std::chrono::milliseconds> {};

TEST_P(WindowClosedUnderTheCard, TheAccountIsAlreadySignedOut)
{
    // A real identity account is signed in so that a client built later on the same service shows
    // whether the sign-out was kept.
    identityService.addAccount(QStringLiteral("ada@example.com"), QStringLiteral("secret-pw"));
    runTask(identityClient->signInWithPassword(QStringLiteral("ada@example.com"), QStringLiteral("secret-pw")));
    auto auth = std::make_shared<ScriptedSignOutRepository>();
    auth->reportsSignOut = true;
    // Each requested sign-out also signs the identity client out in a spawned task.
    auth->onSignOut = [client = identityClient]() { spawnGuarded([client]() { return client->signOut(); }); };
    open({.user = learner(QStringLiteral("Ada"), QStringLiteral("ada@example.com"), std::nullopt), .auth = auth});
    openProfileTab();
    ASSERT_TRUE(profile());

    confirmLogout(true);
    // Both parameter values are under the card's second, so the window closes while the card is
    // still up.
    time->advance(GetParam());
    settle();
    EXPECT_EQ(auth->signOuts, 1);
    EXPECT_TRUE(loadingShown()) << "the card keeps its second";
    EXPECT_EQ(context->container->read(sessionStateProvider).status, SessionStatus::ready) << "the end waits for the card";
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/"));

    // TearDown is called directly to close the window; the new client uses the same service, keys
    // and clock.
    TearDown(); // the window closes under the card
    IdentityClient nextStart(IdentityClient::Config{identityService.identityBaseUrl(), identityService.tokenBaseUrl(),
                                                    identityService.apiKey(), keys, time, time});
    // No current user on the new client means the sign-out had already been stored before the
    // window closed.
    EXPECT_FALSE(nextStart.currentUser().has_value());
}

INSTANTIATE_TEST_SUITE_P(Profile, WindowClosedUnderTheCard, ::testing::Values(200ms, 500ms));

TEST_F(ProfileViewTest, ARegistrationLeftUnaskedSignsOutBehindTheLoadingDialogAndOneExitRunsAtATime)
{
    auto auth = std::make_shared<ScriptedSignOutRepository>();
    auth->reportsSignOut = true;
    open({.user = learner(QStringLiteral("Ada"), QStringLiteral("ada@example.com"), std::nullopt), .auth = auth});
    openProfileTab();
    ASSERT_TRUE(profile());
    // The same exit object drives every exit below, which is what lets a second exit see one
    // already running.
    std::shared_ptr<SessionExit> exit = context->container->read(sessionExitProvider);

    // A failed sign-out only closes the dialog: no message, and the learner stays where they are.
    auth->signOutResult = std::unexpected(Failure::server(QStringLiteral("Sign-out failed")));
    // leaveRegistration returns false when the sign-out fails.
    EXPECT_FALSE(runTask(exit->leaveRegistration(profile())));
    settle();
    EXPECT_EQ(auth->signOuts, 1);
    EXPECT_TRUE(loadingDialogTexts().isEmpty());
    EXPECT_FALSE(messenger->current());
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/"));
    EXPECT_EQ(context->container->read(sessionStateProvider).status, SessionStatus::ready);

    auth->signOutResult = {};
    // The sign-out stays pending until hold is completed, so the exit is still running during the
    // checks below.
    auth->hold = std::make_shared<CycleCompletion>();
    std::optional<bool> left;
    // left stays empty until leaveRegistration finishes, which the later waitFor relies on.
    spawnGuarded([&]() -> QCoro::Task<void> { left = co_await exit->leaveRegistration(profile()); });
    settle();
    EXPECT_FALSE(confirmDialog()) << "nothing is asked";
    EXPECT_EQ(auth->signOuts, 2) << "the sign-out starts at once";
    EXPECT_EQ(loadingDialogTexts(), (QStringList{QStringLiteral("Please Wait..."), QStringLiteral("Getting things ready...")}));
    EXPECT_FALSE(loadingShown()) << "not the card of a sign-out from the profile";
    // Both refusals happen without calling the repository, as the unchanged count of 2 after
    // completion shows.
    EXPECT_FALSE(runTask(exit->signOut(profile()))) << "a second exit while one runs does nothing";
    EXPECT_FALSE(runTask(exit->deleteAccount(profile(), std::nullopt)));
    EXPECT_FALSE(confirmDialog());
    auth->hold->complete();
    ASSERT_TRUE(waitFor([&] { return left.has_value(); }));
    EXPECT_TRUE(*left);
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/login"));
    EXPECT_EQ(auth->signOuts, 2);
    EXPECT_TRUE(loadingDialogTexts().isEmpty());
    EXPECT_EQ(context->container->read(sessionStateProvider).status, SessionStatus::unauthenticated);
}

TEST_F(ProfileViewTest, APupilLogsOutThroughThePupilsQuestions)
{
    auto script = std::make_shared<PupilSignOutScript>();
    // One unsent item makes the pupil path ask a second question after the logout confirmation.
    script->unsent = 1;
    open({.user = learner(QStringLiteral("Ben"), std::nullopt, std::nullopt), .pupil = true, .pupilSignOut = script});
    openProfileTab();
    ASSERT_TRUE(profile());
    confirmLogout(true);
    ConfirmDialog *second = confirmDialog();
    ASSERT_TRUE(second) << "something unsent is asked about";
    // The unsent check runs once per confirmed logout, before any sign-out.
    EXPECT_EQ(script->checks, 1);
    click(second->cancelButton());
    EXPECT_FALSE(confirmDialog());
    EXPECT_EQ(router->currentLocation(), QStringLiteral("/"));
    EXPECT_EQ(context->container->read(sessionStateProvider).status, SessionStatus::ready);

    // With nothing unsent the second question is skipped and the sign-out goes straight on.
    script->unsent = 0;
    confirmLogout(true);
    EXPECT_EQ(script->checks, 2);
    EXPECT_FALSE(confirmDialog()) << "nothing unsent: no second question";
    ASSERT_TRUE(waitFor([&] { return router->currentLocation() == QStringLiteral("/login"); }));
    EXPECT_EQ(context->container->read(sessionStateProvider).status, SessionStatus::unauthenticated);
}
