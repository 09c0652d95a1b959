/*
 * Tests AppRouter::pushReplacement: the new route goes on top at once, while the route it replaces
 * stays in the navigator's stack until a running fade ends, and only the route on top at the
 * moment of the call is removed. The harness builds label pages whose text is the matched
 * location, shows the window so fades run, and reads the stack back as a list of locations through
 * matchOf. finishFade jumps any running transition to its end and processes events, which lets the
 * removal waiting on that fade happen.
 */
#include "app/core/providers/provider_container.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/page_transition.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A router over three label pages: "/list" and "/detail" switch at once, "/fade-a" and "/fade-b" fade in.
struct ReplacementHarness {
    ProviderContainer container;
    QWidget window;
    std::unique_ptr<AppRouter> router;

    ReplacementHarness()
    {
        std::vector<RouteDefinition> routes;
        for (const auto &[path, kind] : {std::pair{"/list", PageKind::plain}, std::pair{"/detail", PageKind::plain},
                                         std::pair{"/fade-a", PageKind::fade}, std::pair{"/fade-b", PageKind::fade}}) {
            RouteDefinition r;
            r.path = QString::fromLatin1(path);
            r.pageKind = kind;
            // Plain routes get a zero duration, so only the two fade routes animate.
            r.transitionDuration = kind == PageKind::fade ? 400ms : 0ms;
            r.build = [](ProviderContainer &, const RouteMatch &match) { return new QLabel(match.location); };
            routes.push_back(std::move(r));
        }
        router = std::make_unique<AppRouter>(container, std::move(routes), nullptr);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(router->navigator());
        window.resize(400, 300);
        window.show(); // a fade runs only on a shown navigator
        // Processes the pending show so the navigator is visible before the first navigation.
        QCoreApplication::processEvents();
    }
    QStringList locations() const
    {
        QStringList out;
        // Locations come in the navigator's route order; the expected lists read from the bottom
        // route up.
        for (Route *route : router->navigator()->routes())
            out << router->matchOf(route)->location;
        return out;
    }
    void finishFade()
    {
        // With no transition running this only processes events.
        if (PageTransition *fade = router->currentTransition())
            fade->animation()->setCurrentTime(fade->animation()->duration());
        QCoreApplication::processEvents();
    }
};

TEST(AppRouterPushReplacement, TheReplacedRouteGoesWhenTheFadeEndsAndBackLeadsBelowIt)
{
    struct Case {
        const char *name;
        const char *replaced;
        const char *replacement;
        bool fades;
    };
    const Case cases[] = {
        {"fading page", "/fade-a", "/fade-b", true},
        {"plain page", "/detail", "/list", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReplacementHarness h;
        h.router->go(QStringLiteral("/list"));
        // QPointer turns null if the route object is deleted, so the later check works whether the
        // route was deleted or only deactivated.
        QPointer<Route> replaced = h.router->push(QString::fromLatin1(c.replaced));
        h.finishFade();

        // The extra map given here is expected back in the new route's match.
        QPointer<Route> added = h.router->pushReplacement(QString::fromLatin1(c.replacement), {{"id", 7}});
        ASSERT_TRUE(added);
        EXPECT_EQ(h.router->navigator()->topRoute(), added.data());
        EXPECT_EQ(h.router->matchOf(added)->extra.value(QStringLiteral("id")), 7);
        if (c.fades) {
            PageTransition *fade = h.router->currentTransition();
            ASSERT_TRUE(fade);
            EXPECT_EQ(fade->direction(), PageTransition::Direction::forward);
            EXPECT_EQ(fade->incomingPage(), added->view());
            // While the new page fades in, the replaced route is still below it in the stack.
            EXPECT_EQ(h.locations(), (QStringList{"/list", c.replaced, c.replacement})) << "kept while the page fades in";
            h.finishFade();
        }
        // The replaced route is either deleted or no longer active.
        EXPECT_FALSE(replaced && replaced->isActive());
        EXPECT_EQ(h.locations(), (QStringList{"/list", c.replacement}));

        // Back from the replacement leads to /list, the route that was below the replaced one.
        EXPECT_TRUE(h.router->pop());
        h.finishFade();
        EXPECT_EQ(h.locations(), QStringList{"/list"});
    }
}

TEST(AppRouterPushReplacement, OnlyTheTopRouteIsReplacedWhateverHappensDuringTheFade)
{
    ReplacementHarness h;
    h.router->go(QStringLiteral("/list"));
    h.router->push(QStringLiteral("/detail"));
    h.router->pushReplacement(QStringLiteral("/fade-a"));
    // A second replacement before the first fade ends: each removes the route that was on top when called.
    h.router->pushReplacement(QStringLiteral("/fade-b"));
    h.finishFade();
    EXPECT_EQ(h.locations(), (QStringList{"/list", "/fade-b"}));

    // A go() during the fade has already cleared the stack: the late removal touches nothing.
    h.router->pushReplacement(QStringLiteral("/fade-a"));
    // go() replaces the whole stack before the fade ends, so the removal still pending for /fade-b
    // finds nothing of the new stack to remove.
    h.router->go(QStringLiteral("/detail"));
    h.router->push(QStringLiteral("/list"));
    h.finishFade();
    EXPECT_EQ(h.locations(), (QStringList{"/detail", "/list"}));
}

} // namespace
