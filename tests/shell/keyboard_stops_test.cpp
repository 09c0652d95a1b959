#include "app/core/api/api_client.h"
#include "app/core/db/app_database.h"
#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/session/session_epoch.h"
#include "app/features/auth/presentation/screens/login_screen.h"
#include "app/features/games/vantrel_quiz/data/datasources/quiz_remote_data_source.h"
#include "app/features/games/vantrel_quiz/data/repositories/quiz_repository_impl.h"
#include "app/features/games/vantrel_quiz/providers/quiz_providers.h"
#include "app/features/ranking/data/repositories/leaderboard_repository_impl.h"
#include "app/features/ranking/presentation/providers/leaderboard_repository_provider.h"
#include "app/features/auth/presentation/widgets/login_tab_bar.h"
#include "app/features/home/presentation/screens/home_screen.h"
#include "app/shared/routing/page_transition.h"
#include "app/shared/routing/route_page.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/modals/overlay_modal.h"
#include "app/features/ranking/presentation/screens/ranking_view.h"
#include "app/shared/widgets/navigation/app_side_navbar.h"
#include "app/shared/widgets/navigation/navbar_tab.h"
#include "app/shell/screens/splash_animation_complete_provider.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/fake_network_info.h"
#include "tests/support/idle_players_screen.h"
#include "tests/support/learner_users_row.h"
#include "tests/support/run_task.h"
#include "tests/support/screen_harness.h"
#include "tests/support/accessible_tree_check.h"
#include "tests/support/tab_chain.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// The application's router in a window over the shell's container, a temporary database and an offline
// network, at a desktop's size; signed in as a learner or signed out.
struct KeyboardStopsHarness : ScreenRoot {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("db.sqlite")));
    std::shared_ptr<FakeNetworkInfo> network = std::make_shared<FakeNetworkInfo>();
    // The clock of the offline sync manager and of the API client nobody answers: nothing needs it to move.
    std::shared_ptr<FakeTime> offlineClock = std::make_shared<FakeTime>();
    std::unique_ptr<ShellContext> context;

    explicit KeyboardStopsHarness(SessionStatus status, bool pupil = false)
    {
        network->online = false;
        // The boards and quizzes ask an address where nothing listens (the account service's client stays
        // out, so the session holds the state set below).
        auto api = std::make_shared<APIClient>(APIClient::Options{
            .baseUrl = QStringLiteral("http://127.0.0.1:1"), .timers = offlineClock, .clock = offlineClock});
        auto preferences = std::make_shared<PreferencesStore>(dir.filePath(QStringLiteral("board.json")));
        std::vector<ProviderOverride> overrides{
            overrideWithValue(cloudSyncManagerProvider, syncManagerOn(db, network, offlineClock)),
            overrideWithValue(quizRepositoryProvider, std::shared_ptr<QuizRepository>(std::make_shared<QuizRepositoryImpl>(
                                                          std::make_shared<QuizRemoteDataSource>(api)))),
            overrideWithValue(leaderboardRepositoryProvider,
                              std::shared_ptr<LeaderboardRepository>(std::make_shared<LeaderboardRepositoryImpl>(
                                  api, preferences, std::make_shared<SessionEpoch>()))),
            overrideWithValue(databaseProvider, db),
            overrideWithValue(networkInfoProvider, std::shared_ptr<INetworkInfo>(network)),
            learnerUsersRow(QStringLiteral("Keyboard Learner")),
        };
        appendOverrides(overrides, idlePlayersScreenOverrides());
        context = std::make_unique<ShellContext>(QStringLiteral("http://127.0.0.1:1"), std::move(overrides));
        openRoot(context->container,
                 {.size = QSize(1366, 768), .status = status, .pupil = pupil, .location = {}, .instantAnimations = true});
    }
    ~KeyboardStopsHarness()
    {
        closeRoot();
        runTask(db->close());
    }

    // Ends page fades and modal entrances; lets queued work and database jobs finish.
    void settle() override
    {
        for (int i = 0; i < 4; ++i) {
            endPageFade();
            runTask(db->run([](DbSession &) {}));
            FakeTime::flush();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            settleForPicture();
        }
    }
    void go(const char *location)
    {
        router->go(QString::fromLatin1(location));
        settle();
    }
    // Presses the Tab stop named `name` from the keyboard, as a person reaching it with Tab would.
    void press(const char *name)
    {
        for (QWidget *stop : tabStops(&window)) {
            if (accessibleNameOf(stop) == QString::fromUtf8(name)) {
                stop->setFocus(Qt::TabFocusReason);
                QTest::keyClick(stop, Qt::Key_Space);
                settle();
                return;
            }
        }
        ADD_FAILURE() << "no stop named " << name;
    }
    // Runs `open` on this harness; an error it throws fails the case.
    bool opened(const std::function<void(KeyboardStopsHarness &)> &open)
    {
        try {
            open(*this);
            return true;
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
            return false;
        }
    }
    // Plays every open modal's entrance to its end, so its content shows as a reader finds it.
    void endModalEntrances()
    {
        for (OverlayModal *overlay : window.findChildren<OverlayModal *>())
            overlay->animation()->setCurrentTime(overlay->animation()->totalDuration());
        settle();
    }
    // The question a back request at home asks: whether to leave.
    void openExitPrompt()
    {
        go("/");
        router->back();
        settle();
        ASSERT_TRUE(ContextExtensions::currentModal()) << "a back request at home asks whether to leave";
    }
    // The sign-in page's School tab, chosen from the keyboard.
    void openSchoolTab()
    {
        go("/login");
        auto *login = qobject_cast<LoginScreen *>(topScreen());
        ASSERT_TRUE(login);
        login->tabBar()->tab(1)->setFocus();
        QTest::keyClick(login->tabBar()->tab(1), Qt::Key_Space);
        settle();
    }
    void homeTab(int index)
    {
        go("/");
        auto *home = qobject_cast<HomeScreen *>(topScreen());
        ASSERT_TRUE(home && home->sideNavbar());
        home->sideNavbar()->tabs()[index]->activate();
        settle();
    }
};

struct KeyboardStopsCase {
    const char *name;
    SessionStatus status;
    std::function<void(KeyboardStopsHarness &)> open;
    const char *firstStop; // the page's first control in reading order
    bool pupil = false;
};

constexpr SessionStatus kSignedIn = SessionStatus::ready;
constexpr SessionStatus kSignedOut = SessionStatus::unauthenticated;

} // namespace

// Every place Tab stops on each page with a form or a dialog (and the main hubs) is a control a screen reader
// can name (no scroll area, page or painted panel of its own) and tell apart from the others of its group, and the
// first is the page's first control as it reads.
TEST(KeyboardStops, EveryTabStopHasANameOfItsOwn)
{
    const auto at = [](const char *location) { return [location](KeyboardStopsHarness &h) { h.go(location); }; };
    const QList<KeyboardStopsCase> cases{
        {"sign-in, Personal tab", kSignedOut, at("/login"), "Personal"},
        {"sign-in, School tab", kSignedOut,
         [](KeyboardStopsHarness &h) { h.openSchoolTab(); },
         "Personal"},
        {"sign-up", kSignedOut, at("/signup"), "Email Address"},
        {"welcome", kSignedOut, at("/onboard"), "Get Started"},
        {"basic info", SessionStatus::needsBasicInfo, at("/register-info"), "Back"},
        {"avatar", SessionStatus::needsAvatar, at("/register-avatar"), "Back"},
        {"pupil avatar", SessionStatus::needsStudentOnboarding, at("/student-onboarding"), "Back", true},
        {"home", kSignedIn, at("/"), "Home"},
        {"home, exit prompt", kSignedIn,
         [](KeyboardStopsHarness &h) { h.openExitPrompt(); },
         "Close"},
        {"ranking", kSignedIn, [](KeyboardStopsHarness &h) { h.homeTab(1); }, "Home"},
        {"profile", kSignedIn, [](KeyboardStopsHarness &h) { h.homeTab(2); }, "Home"},
        {"edit profile", kSignedIn, at("/edit-profile"), "Back"},
        {"settings", kSignedIn, at("/settings"), "Back"},
        {"help", kSignedIn, at("/help-support"), "Back"},
        {"quiz", kSignedIn, at("/game/vantrel-quiz"), "Back"},
        {"falling sums home", kSignedIn, at("/game/raduza-dired"), "Back"},
        {"falling sums difficulty picker", kSignedIn,
         [](KeyboardStopsHarness &h) {
             h.go("/game/raduza-dired");
             h.press("Solo Training");
         },
         "Choose Your Path"},
        {"puzzle list", kSignedIn, at("/game/zuno"), "Back"},
        {"maths hub", kSignedIn, at("/game/maths-challenge"), "Back"},
        {"players", kSignedIn, at("/global-players"), "Back"},
    };
    for (const KeyboardStopsCase &c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardStopsHarness h(c.status, c.pupil);
        if (!h.opened(c.open))
            continue;
        // An open dialog holds the keyboard: its stops are the ones to read.
        const QWidget *scope = nullptr;
        for (OverlayModal *overlay : h.window.findChildren<OverlayModal *>())
            if (overlay->isVisible())
                scope = overlay;
        if (Route *top = h.router->navigator()->topRoute(); !scope && top && top->kind() == Route::Kind::dialog)
            scope = top->view();
        const QList<QWidget *> stops = tabStops(&h.window, scope);
        ASSERT_GE(stops.size(), 1) << "the screen has controls to reach";
        EXPECT_EQ(accessibleNameOf(stops.first()).toStdString(), c.firstStop);
        const QStringList unnamed = unnamedTabStops(&h.window, scope);
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
        const QStringList same = sameNamedTabStops(&h.window, scope);
        EXPECT_TRUE(same.isEmpty()) << same.join(QLatin1Char('\n')).toStdString();
    }
}

namespace {
// What a screen reader must hear on a page: a part of this role and name.
struct Reading {
    QAccessible::Role role;
    QString name;
};

void collectReadings(QAccessibleInterface *node, QList<Reading> &out, int depth = 0)
{
    if (!node || depth > 64 || node->state().invisible)
        return;
    if (auto *w = qobject_cast<QWidget *>(node->object()); w && !w->isVisible())
        return;
    out << Reading{node->role(), node->text(QAccessible::Name).trimmed()};
    for (int i = 0; i < node->childCount(); ++i)
        collectReadings(node->child(i), out, depth + 1);
}

struct TreeCase {
    const char *name;
    SessionStatus status;
    std::function<void(KeyboardStopsHarness &)> open;
    QList<Reading> hears{};
    QStringList offButtons{}; // buttons that are off on this page as it opens
    bool pupil = false;
};
} // namespace

// The pages, their sheets and dialogs read as what they show: no card or pill is announced as a button, no part is
// named by an icon's code or by symbols, nothing is heard twice, every dialog has a name and none sits in another,
// text reads in the order it is drawn, no two alike controls of one dialog or page share a name and description,
// every switch can be toggled, and a form's submit that waits for its fields is still a (disabled) button.
TEST(KeyboardStops, TheAccessibleTreeReadsWhatIsShown)
{
    const auto at = [](const char *location) { return [location](KeyboardStopsHarness &h) { h.go(location); }; };
    const QList<TreeCase> cases{
        {"sign-in", kSignedOut, at("/login"), {{QAccessible::Button, QStringLiteral("Sign In")}}, {QStringLiteral("Sign In")}},
        {"sign-up", kSignedOut, at("/signup"),
         {{QAccessible::Button, QStringLiteral("Show password")},
          {QAccessible::Button, QStringLiteral("Show password confirmation")}},
         {QStringLiteral("Sign Up")}},
        {"sign-in, School tab", kSignedOut,
         [](KeyboardStopsHarness &h) { h.openSchoolTab(); },
         {}, {QStringLiteral("Sign In")}},
        {"welcome", kSignedOut, at("/onboard")},
        {"basic info", SessionStatus::needsBasicInfo, at("/register-info"), {}, {QStringLiteral("Continue")}},
        {"avatar", SessionStatus::needsAvatar, at("/register-avatar"), {}, {QStringLiteral("Complete Setup")}},
        {"pupil avatar", SessionStatus::needsStudentOnboarding, at("/student-onboarding"), {}, {QStringLiteral("Finish")}, true},
        {"home", kSignedIn, at("/")},
        {"pupil home", kSignedIn, at("/"), {}, {}, true},
        {"home, exit prompt", kSignedIn,
         [](KeyboardStopsHarness &h) { h.openExitPrompt(); }},
        {"ranking", kSignedIn, [](KeyboardStopsHarness &h) { h.homeTab(1); }},
        {"profile", kSignedIn, [](KeyboardStopsHarness &h) { h.homeTab(2); },
         {{QAccessible::Button, QStringLiteral("Global Players")}, {QAccessible::Button, QStringLiteral("Settings")}}},
        {"pupil profile", kSignedIn, [](KeyboardStopsHarness &h) { h.homeTab(2); },
         {{QAccessible::Button, QStringLiteral("Play Classmates")}}, {}, true},
        {"settings", kSignedIn, at("/settings")},
        {"help", kSignedIn, at("/help-support")},
        {"quiz", kSignedIn, at("/game/vantrel-quiz")},
        {"edit profile", kSignedIn, at("/edit-profile"), {}, {QStringLiteral("Save Changes")}},
        {"falling sums home", kSignedIn, at("/game/raduza-dired"), {{QAccessible::StaticText, QStringLiteral("Best streak: 0")}}},
        {"falling sums difficulty picker", kSignedIn,
         [](KeyboardStopsHarness &h) {
             h.go("/game/raduza-dired");
             h.press("Solo Training");
             h.endModalEntrances();
         },
         {{QAccessible::Dialog, QStringLiteral("Choose Your Path")}, {QAccessible::Button, QStringLiteral("Beginner")}}},
        {"maths difficulty picker", kSignedIn,
         [](KeyboardStopsHarness &h) {
             h.go("/game/maths-challenge");
             auto *solo = h.window.findChild<QWidget *>(QStringLiteral("mathsSoloTile"));
             ASSERT_TRUE(solo);
             solo->setFocus(Qt::TabFocusReason);
             QTest::keyClick(solo, Qt::Key_Space);
             h.settle();
             h.endModalEntrances();
         },
         {{QAccessible::Dialog, QStringLiteral("Select Difficulty")}, {QAccessible::Button, QStringLiteral("Easy")}}},
        {"quiz history", kSignedIn, at("/game/vantrel-quiz/history")},
        {"puzzle list", kSignedIn, at("/game/zuno"), {{QAccessible::StaticText, QStringLiteral("0 of 300 stars")}},
         {QStringLiteral("Section 2 locked"), QStringLiteral("Section 3 locked"), QStringLiteral("Section 4 locked"),
          QStringLiteral("Section 5 locked")}},
        {"maths hub", kSignedIn, at("/game/maths-challenge"), {{QAccessible::StaticText, QStringLiteral("Best streak: 0")}}},
        {"players", kSignedIn, at("/global-players")},
    };
    for (const TreeCase &c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardStopsHarness h(c.status, c.pupil);
        if (!h.opened(c.open))
            continue;
        const QStringList faults = accessibleTreeFaults(&h.window, c.offButtons);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        QList<Reading> heard;
        collectReadings(QAccessible::queryAccessibleInterface(&h.window), heard);
        for (const Reading &want : c.hears) {
            const bool found = std::any_of(heard.begin(), heard.end(), [&](const Reading &r) {
                return r.role == want.role && r.name == want.name;
            });
            EXPECT_TRUE(found) << "hears " << want.name.toStdString() << " as role " << want.role;
        }
    }
}
