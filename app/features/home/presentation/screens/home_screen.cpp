#include "app/features/home/presentation/screens/home_screen.h"

#include "app/shared/routing/app_router.h"
#include "app/core/theme/app_theme.h"
#include "app/shared/routing/router_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/features/home/presentation/controllers/home_controller.h"
#include "app/features/home/presentation/screens/home_reveal.h"
#include "app/features/home/presentation/providers/home_providers.h"
#include "app/features/home/presentation/providers/navbar_index_provider.h"
#include "app/features/home/presentation/widgets/home_palette.h"
#include "app/features/home/presentation/widgets/home_shimmer_loading.h"
#include "app/features/home/presentation/widgets/home_view.h"
#include "app/features/home/presentation/widgets/lab_student_header.h"
#include "app/features/profile/presentation/screens/profile_view.h"
#include "app/features/ranking/presentation/screens/ranking_view.h"
#include "app/shared/widgets/layout/widget_disposal.h"
#include "app/shared/widgets/modals/exit_dialog.h"
#include "app/shared/widgets/navigation/app_drawer.h"
#include "app/shared/widgets/navigation/app_floating_navbar.h"
#include "app/shared/widgets/navigation/app_side_navbar.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/states/app_error_view.h"
#include "app/shared/widgets/states/shimmer_loading.h"

#include <QLinearGradient>
#include <QPainter>

HomeScreen::HomeScreen(ProviderContainer &container, QWidget *parent) : ScaledWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("homeScreen"));
    // Listened first: both are auto-dispose, and the listeners keep them (and the tab index) alive while the
    // shell is on screen.
    m_subscriptions.push_back(m_container.listen<std::shared_ptr<NavbarIndexNotifier>>(navbarIndexProvider, [](const auto &) {}));
    m_subscriptions.push_back(m_container.listen<std::shared_ptr<HomeController>>(homeControllerProvider, [](const auto &) {}));
    m_index = m_container.read(navbarIndexProvider);
    m_controller = m_container.read(homeControllerProvider);
    m_form = currentForm();
    m_pupilBar = new LabStudentHeader(m_container, this);
    // The pupil bar appearing or going changes where everything else goes.
    followLayoutRequests(this);
    buildNavigation();
    buildContent();
    QPointer<HomeScreen> self(this);
    m_reveal = new HomeReveal(this, m_container.read(timerFactoryProvider), [this] { return isTabContentKnown(); }, [self] {
        if (!self)
            return;
        if (Navigator *navigator = Navigator::of(self))
            navigator->revealHeldPage(self);
    });
    connect(m_index.get(), &NavbarIndexNotifier::indexChanged, this, [this] { showState(); });
    connect(m_controller.get(), &NotifierBase::stateChanged, this, [this] { showState(); });
}

HomeScreen::~HomeScreen() = default;

AppFloatingNavbar *HomeScreen::floatingNavbar() const { return m_floating.data(); }
AppSideNavbar *HomeScreen::sideNavbar() const { return m_rail.data(); }
AppDrawer *HomeScreen::drawer() const { return m_drawer.data(); }

int HomeScreen::selectedIndex() const { return m_index->index(); }

HomeScreen::Form HomeScreen::currentForm() const
{
    const double w = ResponsiveLayout::windowWidth(this);
    if (ResponsiveLayout::isDesktopWidth(w))
        return Form::desktop;
    return ResponsiveLayout::isTabletWidth(w) ? Form::smallTablet : Form::phone;
}

void HomeScreen::select(int index) { m_index->setIndex(index); }

void HomeScreen::openDrawer()
{
    if (m_drawer)
        m_drawer->open();
}

void HomeScreen::buildNavigation()
{
    discardWidget(m_floating);
    discardWidget(m_rail);
    discardWidget(m_drawer);
    m_floating = nullptr;
    m_rail = nullptr;
    m_drawer = nullptr;
    const int index = selectedIndex();
    const bool ranking = index == 1;
    auto items = [this](bool closeDrawerFirst) {
        QList<FloatingNavbarItem> list;
        const QList<std::pair<QString, QString>> tabs{{QStringLiteral("home"), QStringLiteral("Home")},
                                                       {QStringLiteral("leaderboard"), QStringLiteral("Ranking")},
                                                       {QStringLiteral("person"), QStringLiteral("Profile")}};
        for (int i = 0; i < tabs.size(); ++i)
            list << FloatingNavbarItem{tabs[i].first, tabs[i].second, [this, i, closeDrawerFirst] {
                                           if (closeDrawerFirst && m_drawer)
                                               m_drawer->close();
                                           select(i);
                                       }};
        return list;
    };
    switch (m_form) {
    case Form::phone:
        m_floating = new AppFloatingNavbar(items(false), index, HomePalette::navHighlight(), this);
        break;
    case Form::smallTablet:
        m_rail = new AppSideNavbar(items(true), index, HomePalette::navHighlight(), ranking);
        m_drawer = new AppDrawer(m_rail, this);
        break;
    case Form::desktop:
        m_rail = new AppSideNavbar(items(false), index, HomePalette::navHighlight(), ranking, this);
        break;
    }
    if (m_floating)
        m_floating->show();
    if (m_rail && !m_drawer)
        m_rail->show();
    placeChildren();
}

QWidget *HomeScreen::buildTab(int index)
{
    auto openDrawer = [this] { this->openDrawer(); };
    switch (index) {
    case 1:
        return new RankingView(m_container, openDrawer);
    case 2:
        return new ProfileView(m_container, openDrawer);
    default: {
        ProviderContainer *container = &m_container;
        auto *view = new HomeView(m_container, [container](const QString &route) { container->read(routerProvider)->push(route); },
                                  openDrawer);
        connect(view, &HomeView::contentKnownChanged, this, [this] {
            if (m_reveal)
                m_reveal->contentChanged();
        });
        return view;
    }
    }
}

void HomeScreen::buildContent()
{
    // Opened on what the controller already knows: home data that is there from the start shows at once, with
    // no fade in from the skeleton.
    discardWidget(m_content);
    m_tab = nullptr;
    const HomeDataState &state = m_controller->state();
    m_content = new ShimmerLoading(state.isLoading(), new HomeShimmerLoading, state.isLoading() ? nullptr : contentForState(), this);
    m_content->setVisible(true);
    placeChildren();
}

// The content for the home data once known: the selected tab's view (kept while that tab stays), or the error.
QWidget *HomeScreen::contentForState()
{
    const HomeDataState &state = m_controller->state();
    if (state.hasError()) {
        QPointer<HomeController> controller(m_controller.get());
        m_tab = nullptr;
        return new AppErrorView(state.errorMessage(), [controller] {
            if (controller)
                controller->refresh();
        });
    }
    const int index = selectedIndex();
    const int shown = index == 1 || index == 2 ? index : 0;
    if (!m_tab || m_tab->property("tabIndex").toInt() != shown) {
        m_tab = buildTab(shown);
        m_tab->setProperty("tabIndex", shown);
    }
    return m_tab;
}

void HomeScreen::showState()
{
    const int index = selectedIndex();
    if (m_floating)
        m_floating->setSelectedIndex(index);
    if (m_rail) {
        m_rail->setSelectedIndex(index);
        m_rail->setOpaque(index == 1);
    }
    const HomeDataState &state = m_controller->state();
    if (state.isLoading()) {
        m_content->setLoading(true);
        return;
    }
    m_content->setContent(contentForState()); // the view shown already again: no fade
    m_content->setLoading(false);
    placeChildren();
    if (m_reveal)
        m_reveal->contentChanged();
}

bool HomeScreen::isTabContentKnown() const
{
    const HomeDataState &state = m_controller->state();
    if (state.isLoading())
        return false;
    auto *home = qobject_cast<HomeView *>(m_tab.data());
    return !home || home->isContentKnown();
}

bool HomeScreen::holdsReveal() const { return m_reveal && m_reveal->isHeld(); }

void HomeScreen::paintEvent(QPaintEvent *)
{
    m_painted = true;
    QPainter p(this);
    if (m_form == Form::desktop) {
        QLinearGradient diagonal(rect().topLeft(), rect().bottomRight());
        diagonal.setColorAt(0, HomePalette::backgroundFrom());
        diagonal.setColorAt(1, HomePalette::backgroundTo());
        p.fillRect(rect(), diagonal);
    } else {
        p.fillRect(rect(), theme().scaffoldBackgroundColor);
    }
}

void HomeScreen::scaleChanged()
{
    ScaledWidget::scaleChanged();
    if (!m_painted) {
        // Built before it stood in the window, where its width was a guess, and not drawn yet: the form the
        // window gives is taken now, without a fade, so the first frame is already the settled one. (Discarded
        // views are only deleted on the next turn, so a scale broadcast still walking them meets no dead widget.)
        if (const Form form = currentForm(); form != m_form) {
            m_form = form;
            buildNavigation();
            buildContent();
        }
        return;
    }
    // Rebuilt on the next turn: the scale broadcast that got here is still walking the old widgets.
    if (!m_relayoutQueued) {
        m_relayoutQueued = true;
        QMetaObject::invokeMethod(this, [this] {
            m_relayoutQueued = false;
            const Form form = currentForm();
            if (form != m_form) {
                m_form = form;
                buildNavigation();
                // The tab's view lays itself out for the new width class.
                m_tab = nullptr;
                showState();
                update();
            }
            placeChildren();
        }, Qt::QueuedConnection);
    }
}

void HomeScreen::placeChildren()
{
    if (!m_content)
        return;
    const int barH = m_pupilBar->isShown() ? m_pupilBar->sizeHint().height() : 0;
    m_pupilBar->setGeometry(0, 0, width(), barH);
    QRect area(0, barH, width(), height() - barH);
    if (m_form == Form::desktop && m_rail) {
        const int railW = px(AppSideNavbar::railWidth);
        m_rail->setGeometry(area.left(), area.top(), railW, area.height());
        area.setLeft(area.left() + railW);
    }
    m_content->setGeometry(area);
    if (m_floating) {
        const int h = m_floating->sizeHint().height();
        m_floating->setGeometry(area.left(), area.bottom() + 1 - h, area.width(), h);
        m_floating->raise();
    }
    if (m_drawer) {
        m_drawer->setGeometry(rect());
        m_drawer->raise();
    }
}

void HomeScreen::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
    // Shown with nothing over it (the first page, or a navigator that is not on screen): no reason to wait.
    if (m_reveal && m_reveal->isHeld()) {
        const Navigator *navigator = Navigator::of(this);
        const QWidget *held = navigator ? navigator->heldPage() : nullptr;
        if (!held || (held != this && !held->isAncestorOf(this)))
            m_reveal->release();
    }
    if (m_backHooked)
        return;
    // Under the router the page that holds the screen is the route's view: its back requests ask us too.
    if (Navigator *navigator = Navigator::of(this)) {
        if (Route *route = navigator->routeOf(this)) {
            QPointer<HomeScreen> self(this);
            route->setOnPopAttempt([self] { return self ? self->onPopAttempt() : true; });
            m_backHooked = true;
        }
    }
}

bool HomeScreen::onPopAttempt()
{
    ExitDialog::show(this);
    return false;
}
