#pragma once

#include "app/core/api/api_client.h"
#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/classroom_workstation_provider.h"
#include "app/core/providers/is_desktop_provider.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/signed_in_user_providers.h"
#include "app/features/home/presentation/screens/home_screen.h"
#include "app/shared/widgets/navigation/app_floating_navbar.h"
#include "app/shared/widgets/navigation/app_side_navbar.h"
#include "app/shared/widgets/navigation/navbar_tab.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/route_walk.h"
#include "tests/support/screen_harness.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <memory>

// The stage a walk over every page and dialog runs on.

inline QJsonObject walkStageBoardPlayer(int rank, const char *name, int score)
{
    return QJsonObject{{"id", QStringLiteral("p%1").arg(rank)}, {"rank", rank}, {"name", name}, {"score", score},
                       {"avatarKey", QStringLiteral("avatar_%1").arg(rank + 1)}};
}

inline AuthUser walkStageLearner(bool pupil)
{
    AuthUser user;
    user.uid = QStringLiteral("u1");
    user.displayName = QStringLiteral("Ada");
    user.photoUrl = QStringLiteral("avatar_4");
    if (pupil) {
        user.institutionName = QStringLiteral("Hill School");
        user.institutionRole = QStringLiteral("student");
    }
    return user;
}

// The router in a window like the root view's, signed in as Ada, over the fake back end serving a board of five.
// A pupil signs in at a classroom workstation; a personal account at home.
struct WalkStage : ScreenRoot {
    FakeHttpServer http;
    QTemporaryDir gameDir;
    std::unique_ptr<ShellContext> context;

    explicit WalkStage(bool pupil)
    {
        http.on("GET", QStringLiteral("/leaderboard/global"),
                FakeReply::json(200, QJsonObject{{"topPlayers", QJsonArray{walkStageBoardPlayer(1, "Ana", 980), walkStageBoardPlayer(2, "Ben", 870),
                                                                           walkStageBoardPlayer(3, "Cleo", 760), walkStageBoardPlayer(4, "Ada", 650),
                                                                           walkStageBoardPlayer(5, "Eli", 540)}},
                                                 {"currentUser", walkStageBoardPlayer(4, "Ada", 650)}}));
        const AuthUser ada = walkStageLearner(pupil);
        std::vector<ProviderOverride> extra = routeWalkOverrides(gameDir);
        appendOverrides(extra, {
            overrideWithValue(apiClientProvider, std::make_shared<APIClient>(APIClient::Options{http.baseUrl()})),
            overrideWithValue(isDesktopProvider, true),
            overrideWithValue(classroomWorkstationProvider, ClassroomWorkstationSetting{pupil, std::nullopt, false}),
            overrideWithValue(labStudentNameProvider, pupil ? std::optional<QString>(ada.displayName) : std::nullopt),
            overrideWithValue(localUserProvider, AsyncValue<std::optional<AuthUser>>::data(ada)),
            overrideWithValue(currentUserProvider, std::optional<AuthUser>(ada)),
            // A personal account's session lasts as long as its account is signed in; a pupil's has no account.
            overrideWithValue(authStateChangesProvider,
                              AsyncValue<std::optional<AuthUser>>::data(pupil ? std::nullopt : std::optional<AuthUser>(ada))),
        });
        context = std::make_unique<ShellContext>(QStringLiteral("http://127.0.0.1:1"), std::move(extra));
        // The kit's animations end as they start, so what a check sees is the pages' own layout, not an entrance still playing.
        openRoot(context->container, {.size = QSize(1366, 768), .pupil = pupil, .location = {}, .instantAnimations = true});
    }
    ~WalkStage() override { closeRoot(); }

    void settle() override
    {
        ScreenRoot::settle();
        settleForPicture();
    }
    HomeScreen *home() const { return topScreenAs<HomeScreen>(); }
    // The home's navigation tabs, the side rail's or the floating bar's.
    QList<NavbarTab *> homeTabs() const
    {
        if (!home())
            return {};
        if (home()->sideNavbar())
            return home()->sideNavbar()->tabs();
        return home()->floatingNavbar() ? home()->floatingNavbar()->tabs() : QList<NavbarTab *>();
    }
    // Opens a home tab; with the kit's animations instant, the tab it leaves is gone at once.
    void showHomeTab(NavbarTab *tab)
    {
        tab->activate();
        settle();
    }
};
