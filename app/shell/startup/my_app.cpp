/*
 * Builds the root widget. It registers the bundled fonts, installs the light theme and sets a US
 * English default locale, then nests the application-wide wrapper widgets around the start-up gate
 * and hands the outermost one to the desktop scale. The store version checker sits in a
 * function-local static that a test can fill before a MyApp is built. The update-offer presenter
 * and back-request filter are parented to this widget, and the router is started only after
 * everything else exists.
 */
#include "app/shell/startup/my_app.h"

#include "app/shell/startup/app_startup_widget.h"
#include "app/shell/startup/my_upgrade_alert.h"
#include "app/shell/startup/update_offer_presenter.h"
#include "app/core/providers/app_build_info_provider.h"
#include "app/core/providers/desktop_updater_provider.h"
#include "app/core/providers/url_launcher_provider.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/back_request_filter.h"
#include "app/shared/routing/router_provider.h"
#include "app/shell/routing/session_overlay_closer.h"
#include "app/core/theme/app_fonts.h"
#include "app/shared/widgets/style/app_style.h"
#include "app/core/theme/app_theme.h"
#include "app/features/global_players/presentation/widgets/global_challenge_listener.h"
#include "app/features/school_auth/presentation/widgets/classroom_guard_hosts.h"
#include "app/shared/widgets/layout/desktop_scale.h"
#include "app/shared/widgets/modals/snack_bar_messenger.h"
#include "app/shared/widgets/modals/snack_bar_width.h"

#include <QLocale>

namespace {

std::shared_ptr<StoreVersionChecker> &storeChecker()
{
    // Starts empty and stays so unless a test sets it; every MyApp constructed afterwards reads
    // the same holder.
    static std::shared_ptr<StoreVersionChecker> checker;
    return checker;
}
} // namespace

// Affects only MyApp instances constructed after the call, because the constructor copies the
// checker into its upgrader.
void MyApp::setStoreVersionCheckerForTests(std::shared_ptr<StoreVersionChecker> checker) { storeChecker() = std::move(checker); }

MyApp::MyApp(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_router(container.read(routerProvider)), m_scale(new DesktopScale(this))
{
    setObjectName(QStringLiteral("MyApp"));
    // The theme's text and icon families come from the bundled fonts, not the system's.
    AppFonts::registerAll();
    AppStyle::install(this, AppTheme::lightTheme());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    QPointer<Navigator> navigator = m_router->navigator();
    const std::optional<AppBuildInfo> build = container.read(appBuildInfoProvider);
    // With no test checker, the fallback reports no store version, so the upgrade alert never
    // finds an update.
    std::shared_ptr<StoreVersionChecker> checker = storeChecker() ? storeChecker() : std::make_shared<NoStoreVersionChecker>();
    // Without build information the installed version is an empty string.
    auto upgrader = std::make_shared<MyUpgrader>(checker, build ? build->appVersion : QString());

    // Innermost first.
    auto *challenges = new GlobalChallengeListener(container, navigator);
    // The gate gets the challenge listener through a factory instead of as a plain child argument
    // like the wrappers below.
    m_gate = new AppStartupWidget(container, [challenges] { return challenges; });
    auto *messenger = new SnackBarMessenger(m_gate);
    auto *width = new SnackBarWidth(messenger);
    auto *orientation = new PassThroughHost(width); // no orientation to lock on the desktop
    auto *closer = new SessionOverlayCloser(container.read(sessionLifecycleServiceProvider), navigator, orientation);
    // The classroom guards (input listener, idle warning, close warning) act only for a pupil on a workstation.
    QWidget *guards = wrapInClassroomGuards(container, closer, [navigator]() -> Navigator * { return navigator; });
    // The alert wraps whatever the classroom guards returned, so it is the outermost layer under
    // the desktop scale.
    auto *upgrade = new MyUpgradeAlert(upgrader, navigator, guards);
    m_scale->setChild(upgrade);

    // Parented to this widget, so the presenter and the filter below are destroyed with the root
    // view.
    new UpdateOfferPresenter(container.read(desktopUpdaterProvider), container.read(urlLauncherProvider), m_router.get(), this);
    new BackRequestFilter(this, m_router);
    m_router->start();
}

MyApp::~MyApp() = default;

void MyApp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the scale, and with it the whole wrapper chain, covering the full widget after every
    // resize.
    m_scale->setGeometry(rect());
}
