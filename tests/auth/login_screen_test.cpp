/*
 * Tests LoginScreen inside AccountsFixture's root window, with a stub AuthController and a minimal
 * school view. The checks cover which tab, view, subtitle and spinner show for a classroom
 * workstation setting and for the schoolChosen state, and the test saves screenshots along the
 * way.
 */
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/auth/presentation/screens/login_screen.h"
#include "app/features/auth/presentation/screens/personal_login_view.h"
#include "app/features/auth/presentation/widgets/auth_page.h"
#include "app/features/auth/presentation/widgets/login_tab_bar.h"
#include "app/core/providers/classroom_workstation_provider.h"
#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/buttons/pressable_widget.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/auth/accounts_fixture.h"

namespace {

using namespace std::chrono_literals;

// Starts false. The screen reads it through inputs.schoolPreferred, and the tests flip it with
// container->setState.
const StateProvider<bool> schoolChosen(QStringLiteral("schoolChosen"), [](Ref &) { return false; });

class LoginScreenTest : public AccountsFixture {
protected:
    LoginScreen *open(ClassroomWorkstationSetting setting, QSize size = QSize(1366, 768))
    {
        // The container is rebuilt with the workstation setting before the screen is made, so the
        // screen reads the overridden value.
        rebuildContainer({overrideWithValue(classroomWorkstationProvider, setting)});
        AuthController::Dependencies d;
        d.signInWithEmail = [](QString, QString) -> QCoro::Task<VoidResult> { co_return VoidResult{}; };
        d.sessionStatus = []() { return SessionStatus::authenticating; };
        d.timers = std::shared_ptr<TimerFactory>(time, time.get());
        LoginScreen::Inputs inputs;
        inputs.controller = std::make_shared<AuthController>(std::move(d));
        inputs.schoolPreferred = &schoolChosen;
        // Counts how many times the screen builds the school view. The first test expects exactly
        // one.
        inputs.schoolView = [this]() -> QWidget * {
            auto *school = new QWidget;
            school->setMinimumHeight(200);
            ++schoolViews;
            return school;
        };
        auto *screen = new LoginScreen(*container, std::move(inputs));
        openRoot(screen, size);
        return screen;
    }
    int schoolViews = 0;
};

TEST_F(LoginScreenTest, TabsFollowTheChoiceAndTheWorkstation)
{
    LoginScreen *screen = open({});
    EXPECT_EQ(schoolViews, 1);
    EXPECT_TRUE(screen->tabBar()->isVisibleTo(screen));
    EXPECT_EQ(screen->currentTab(), LoginScreen::personalTab);
    EXPECT_TRUE(screen->personalView()->isVisibleTo(screen));
    EXPECT_EQ(screen->header()->subtitleView()->text(),
              QStringLiteral("Stay connected by signing in with your email\nand password to access your account."));
    save(QStringLiteral("login"), QStringLiteral("personal"));
    // A school becomes chosen while the learner has not touched the tabs: the School tab comes up.
    container->setState(schoolChosen, true);
    EXPECT_EQ(screen->currentTab(), LoginScreen::schoolTab);
    EXPECT_EQ(screen->header()->subtitleView()->text(), QStringLiteral("Sign in with your school, username and PIN."));
    // After a tap on a tab it no longer does.
    screen->tabBar()->tab(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(screen->tabBar()->tab(0), Qt::Key_Space);
    EXPECT_TRUE(screen->pickedByHand());
    // Flipping false then true makes a fresh change to true, which the screen must now ignore.
    container->setState(schoolChosen, false);
    container->setState(schoolChosen, true);
    EXPECT_EQ(screen->currentTab(), LoginScreen::personalTab);
    EXPECT_EQ(screen->schoolView()->objectName(), QStringLiteral("login-school-slot"));
}

TEST_F(LoginScreenTest, AWorkstationShowsOnlyTheSchoolViewOrASpinnerWhileReading)
{
    // With the third field true, the screen shows the spinner.
    LoginScreen *loading = open(ClassroomWorkstationSetting{false, std::nullopt, true});
    EXPECT_TRUE(loading->spinner()->isVisibleTo(loading));
    save(QStringLiteral("login"), QStringLiteral("workstation-loading"));
    // Nulled after deletion, so the second openRoot makes a new window and the fixture's
    // destructor does not delete the old one again.
    delete window;
    window = nullptr;
    // With the first field true, the tab bar is hidden and only the school view shows.
    LoginScreen *screen = open(ClassroomWorkstationSetting{true, std::nullopt, false});
    EXPECT_FALSE(screen->spinner()->isVisibleTo(screen));
    EXPECT_FALSE(screen->tabBar()->isVisibleTo(screen));
    EXPECT_TRUE(screen->isSchoolShown());
    EXPECT_EQ(screen->header()->subtitleView()->text(), QStringLiteral("Sign in with your school, username and PIN."));
}

} // namespace
