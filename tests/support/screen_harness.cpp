#include "tests/support/screen_harness.h"

#include "app/core/providers/session_providers.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/page_transition.h"
#include "app/shared/routing/route_page.h"
#include "app/shared/routing/router_provider.h"
#include "app/shell/screens/splash_animation_complete_provider.h"
#include "app/shell/startup/my_app.h"
#include "tests/support/fake_time.h"
#include "tests/support/run_task.h"

#include <QScrollArea>
#include <QSequentialAnimationGroup>

#include <ranges>

void settleForPicture(QWidget &window)
{
    // A finished fade removes its layer by a deferred delete, which a test may never send: the layer would stay
    // on top showing the pages as they were when the fade began.
    for (PageTransition *fade : window.findChildren<PageTransition *>()) {
        QVariantAnimation *anim = fade->animation();
        if (anim->state() == QAbstractAnimation::Running)
            anim->setCurrentTime(anim->duration());
        delete fade;
    }
    for (SharedElementFlight *flight : window.findChildren<SharedElementFlight *>()) {
        QVariantAnimation *anim = flight->animation();
        if (anim->state() == QAbstractAnimation::Running)
            anim->setCurrentTime(anim->totalDuration());
    }
    if (OverlayModal *modal = ContextExtensions::currentModal()) {
        QVariantAnimation *anim = modal->animation();
        if (anim->state() == QAbstractAnimation::Running && anim->direction() == QAbstractAnimation::Forward)
            anim->setCurrentTime(anim->totalDuration());
    }
    // A snack bar's life is its fade-in, its stay and its fade-out: one still fading in is put into its stay,
    // fully shown (a fade made instant is passed over by its group without ever reporting its end value).
    for (SnackBarMessenger *messenger : window.findChildren<SnackBarMessenger *>()) {
        QSequentialAnimationGroup *life = messenger->currentAnimation();
        if (!life || life->state() != QAbstractAnimation::Running || !messenger->current())
            continue;
        if (life->currentAnimation() == life->animationAt(0))
            life->setCurrentTime(life->animationAt(0)->totalDuration() + 1);
        if (life->currentAnimation() == life->animationAt(1))
            messenger->current()->setOpacity(1);
    }
    for (int round = 0; round < 4; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

QWidget *topScreenOf(const AppRouter &router)
{
    for (Route *route : router.navigator()->routes() | std::views::reverse)
        if (auto *page = qobject_cast<RoutePage *>(route->view()))
            return page->screen();
    return nullptr;
}

void ScreenRoot::openRoot(std::vector<ProviderOverride> overrides, const ScreenRootOptions &options)
{
    container = std::make_unique<ProviderContainer>(std::move(overrides));
    openRoot(container, options);
}

void ScreenRoot::openRoot(std::unique_ptr<ProviderContainer> &slot, const ScreenRootOptions &options)
{
    m_slot = &slot;
    ProviderContainer &c = *slot;
    m_madeInstant = options.instantAnimations;
    if (m_madeInstant)
        AppMotion::setAnimationsInstant(true);
    SessionState session;
    session.status = options.status;
    session.isStudent = options.pupil;
    if (options.status != SessionStatus::unauthenticated)
        session.userId = options.userId;
    c.read(sessionLifecycleServiceProvider)->setState(session);
    c.read(splashAnimationCompleteProvider)->set(true);
    if (options.beforeRouter)
        options.beforeRouter(c);
    router = c.read(routerProvider);
    QWidget *content = router->navigator();
    if (options.snackBars)
        content = snackBarRoot(router->navigator(), &messenger);
    scale = buildRootStack(window, content, options.size);
    scale->show(); // the window may be shown already, from an earlier opening
    activateForTest(&window);
    if (!options.location.isEmpty())
        router->go(options.location);
}

void ScreenRoot::openRootView(std::unique_ptr<ProviderContainer> &slot, QSize size)
{
    m_slot = &slot;
    app = new MyApp(*slot, &window);
    // The root view keeps its router for its whole life; this handle owns nothing.
    router = std::shared_ptr<AppRouter>(std::shared_ptr<AppRouter>(), app->router());
    window.resize(size);
    app->setGeometry(window.rect());
    app->show();
    activateForTest(&window);
}

void ScreenRoot::closeRoot()
{
    if (!m_slot)
        return;
    ContextExtensions::removeModal();
    delete scale;
    scale = nullptr;
    messenger = nullptr;
    router.reset();
    delete app;
    app = nullptr;
    m_slot->reset();
    m_slot = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (m_madeInstant)
        AppMotion::setAnimationsInstant(false);
    m_madeInstant = false;
}

void ScreenRoot::closeFromHome()
{
    ContextExtensions::removeModal();
    router->go(QStringLiteral("/"));
    settle();
    closeRoot();
}

void ScreenRoot::reveal(const QWidget *w)
{
    // A part that just changed its size (a card that swapped its spinner for its button) tells its scroll area
    // through a chain of posted layout requests, one level per turn; until the last arrives the area scrolls
    // within its old range and cannot reach `w`. Each level is delivered first, so the area scrolls on the page
    // as it stands.
    for (int level = 0; level < 8; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(p)) {
            area->ensureWidgetVisible(const_cast<QWidget *>(w), 0, 0);
            QCoreApplication::processEvents();
        }
}

void ScreenRoot::click(const QWidget *w)
{
    // A page still settling (a picture decoded on another thread grows a part above `w`) can move `w` after it
    // was revealed, most of all on a busy machine: reveal it again until its centre lies in the window.
    const bool inWindow = waitUntil([&] {
        reveal(w);
        return window.rect().contains(centreIn(&window, w));
    });
    // A click beside the window would reach nothing, and the test would wait in vain for what it was to open.
    if (!inWindow) {
        const QPoint centre = centreIn(&window, w);
        ADD_FAILURE() << "never came into the window: " << w->metaObject()->className() << " '" << w->objectName().toStdString()
                      << "', its centre at " << centre.x() << "," << centre.y() << " of " << window.width() << "×"
                      << window.height() << (w->isVisible() ? "" : ", hidden");
        return;
    }
    clickInWindow(&window, centreIn(&window, w));
}

void ScreenRoot::endPageFade()
{
    if (PageTransition *fade = router ? router->currentTransition() : nullptr)
        fade->animation()->setCurrentTime(fade->animation()->duration());
}

void ScreenRoot::settle()
{
    for (int i = 0; i < 3; ++i) {
        endPageFade();
        FakeTime::flush();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool ScreenRoot::waitFor(const std::function<bool()> &condition)
{
    return waitUntil([&] {
        settle();
        return condition();
    });
}

void ScreenRoot::resize(QSize size)
{
    window.resize(size);
    scale->setGeometry(window.rect());
    settle();
}

void ScreenRoot::save(const QString &route, const QString &state)
{
    settle();
    saveScreen(window, screenFile(route, state, window));
}
