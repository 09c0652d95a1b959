/*
 * Hosts the weekly quiz flow in a single route. Each controller state change maps the phase to a
 * page key. A new page is built and faded in only when the key changes; otherwise the current home
 * or question page is updated in place. Page callbacks reach this screen through a QPointer, so
 * they do nothing once it is gone. A back gesture during an attempt asks for confirmation before
 * the controller is reset and the route closed.
 */
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_flow_screen.h"

#include "app/core/providers/app_lifecycle_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/provider_container.h"
#include "app/features/games/vantrel_quiz/presentation/controllers/competition_controller.h"
#include "app/features/games/vantrel_quiz/presentation/providers/competition_providers.h"
#include "app/features/games/vantrel_quiz/presentation/screens/competition_home_screen.h"
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_offline_pending_screen.h"
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_question_screen.h"
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_quit_dialog.h"
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_results_loading_screen.h"
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_results_screen.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_page_fade.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/navigation/navigator.h"

#include <QPointer>

QuizFlowScreen::QuizFlowScreen(ProviderContainer &container, QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_fade(new QuizPageFade(this))
{
    setObjectName(QStringLiteral("quizFlowScreen"));
    // Subscribed before it is read: an auto-disposed controller nobody listens to would go at once.
    m_controllerSubscription =
        container.listen<std::shared_ptr<CompetitionController>>(competitionControllerProvider, [](const auto &) {});
    m_controller = container.read(competitionControllerProvider);
    // Every controller state change renders again.
    connect(m_controller.get(), &NotifierBase::stateChanged, this, [this] { render(); });
    render();
}

QString QuizFlowScreen::keyFor(QuizPhase phase)
{
    // Locked and open share the home page, which tells the two apart itself. The return after the
    // switch covers a value outside the enumeration.
    switch (phase) {
    case QuizPhase::locked:
    case QuizPhase::open: return QStringLiteral("home");
    case QuizPhase::inProgress: return QStringLiteral("quiz");
    case QuizPhase::loadingResults: return QStringLiteral("loading");
    case QuizPhase::offlinePending: return QStringLiteral("offline");
    case QuizPhase::results: return QStringLiteral("results");
    }
    return QStringLiteral("home");
}

QString QuizFlowScreen::currentKey() const { return m_fade->key(); }
QWidget *QuizFlowScreen::currentChild() const { return m_fade->page(); }

void QuizFlowScreen::render()
{
    const QString key = keyFor(m_controller->state().phase);
    // With an unchanged key the page is kept. Only home and question pages are updated; loading,
    // offline and results pages keep the state they were built with.
    if (key == m_fade->key() && m_fade->page()) {
        if (auto *home = qobject_cast<CompetitionHomeScreen *>(m_fade->page()))
            home->refresh();
        else if (auto *question = qobject_cast<QuizQuestionScreen *>(m_fade->page()))
            question->setState(m_controller->state());
        return;
    }
    // A changed key builds a fresh page for QuizPageFade to swap in.
    m_fade->setPage(key, build(key));
}

QWidget *QuizFlowScreen::build(const QString &key)
{
    QPointer<QuizFlowScreen> self(this);
    const std::shared_ptr<CompetitionController> controller = m_controller;
    if (key == QStringLiteral("quiz"))
        return new QuizQuestionScreen(controller->state(), [controller](int option) { controller->submitAnswer(option); });
    if (key == QStringLiteral("loading"))
        return new QuizResultsLoadingScreen([self] {
            if (self)
                self->leaveRoute();
        });
    if (key == QStringLiteral("offline"))
        return new QuizOfflinePendingScreen([self] {
            if (self)
                self->resetAndGoHome();
        });
    if (key == QStringLiteral("results"))
        return new QuizResultsScreen(
            controller->state(),
            [self] {
                if (self)
                    self->leaveRoute();
            },
            [self] {
                if (self)
                    self->resetAndLeave();
            });
    // The router is held weakly, so the header's navigation callbacks do nothing once it is gone.
    std::weak_ptr<AppRouter> router = m_container.read(routerProvider);
    CompetitionHomeScreen::Dependencies deps;
    deps.controller = controller;
    deps.networkInfo = m_container.read(networkInfoProvider);
    deps.lifecycle = m_container.read(appLifecycleProvider);
    deps.timers = m_container.read(timerFactoryProvider);
    deps.wallClock = m_container.read(wallClockProvider);
    deps.navigation.go = [router](const QString &location) {
        if (auto r = router.lock())
            r->go(location);
    };
    deps.openHistory = [router] {
        if (auto r = router.lock())
            r->push(QStringLiteral("/game/vantrel-quiz/history"));
    };
    return new CompetitionHomeScreen(std::move(deps));
}

void QuizFlowScreen::leaveRoute()
{
    // Closes this route by its own handle, whatever lies above it.
    if (Navigator *nav = Navigator::of(this))
        if (Route *route = nav->routeOf(this))
            nav->removeRoute(route);
}

void QuizFlowScreen::resetAndLeave()
{
    // The controller is reset before the route closes.
    m_controller->reset();
    leaveRoute();
}

void QuizFlowScreen::resetAndGoHome()
{
    m_controller->reset();
    // Resets, then navigates to the root location instead of closing just this route.
    if (auto router = m_container.read(routerProvider))
        router->go(QStringLiteral("/"));
}

void QuizFlowScreen::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
    // The pop hook is installed once. If no navigator route is found, a later show tries again.
    if (m_hooked)
        return;
    if (Navigator *nav = Navigator::of(this))
        if (Route *route = nav->routeOf(this)) {
            m_hooked = true;
            QPointer<QuizFlowScreen> self(this);
            route->setOnPopAttempt([self]() {
                // Leaving is allowed at once unless an attempt is in progress. In that case the
                // pop is refused and the quit dialog is shown, and confirming it resets the
                // controller and closes the route.
                if (!self || self->m_controller->state().phase != QuizPhase::inProgress)
                    return true;
                QuizQuitDialog::show(self, [self] {
                    if (self)
                        self->resetAndLeave();
                });
                return false;
            });
        }
}

void QuizFlowScreen::placeChildren()
{
    // The fade container fills the whole screen, so every page it holds gets the full area.
    m_fade->setGeometry(rect());
}
