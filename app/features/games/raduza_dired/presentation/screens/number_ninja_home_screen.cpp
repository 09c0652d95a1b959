/*
 * Builds the Raduza Dired lobby page: a scroll area holding a top spacer, the rules and the mode
 * grid, with the header delegate laid over the scroll area and kept on top. The spacer is sized to
 * the header's largest extent so the content starts below it, and placeHeader resizes the header
 * each time its extent changes. Grid taps go through openSolo (the difficulty picker, then a
 * router push) or openDuel (a push of the players list route). The header chip shows the best
 * streak, first from the value present at construction and then from a provider subscription that
 * lives as long as the page.
 */
#include "app/features/games/raduza_dired/presentation/screens/number_ninja_home_screen.h"

#include "app/shared/widgets/layout/page_scroll.h"

#include "app/core/providers/progress_providers.h"
#include "app/core/providers/provider_container.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/router_header_navigation.h"
#include "app/shared/routing/router_provider.h"
#include "app/core/theme/app_theme.h"
#include "app/features/games/raduza_dired/presentation/widgets/difficulty_selector_modal.h"
#include "app/features/games/raduza_dired/presentation/widgets/game_modes_grid.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_palette.h"
#include "app/features/games/raduza_dired/presentation/widgets/ninja_rules_scroll.h"
#include "app/shared/widgets/game/game_sliver_header_delegate.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scaled_box.h"

#include <QPainter>
#include <QPointer>
#include <QScrollArea>

namespace {
// The players list filtered to this game; openDuel pushes it, so going back returns to this page.
const QString duelRoute = QStringLiteral("/global-players?gameType=raduza_dired");
constexpr double kTopInset = 0; // no system bars on the desktop

// Zero stands in while progress is loading or has failed; a loaded row with highestStreak 12 gives
// 12.
int bestStreak(const AsyncValue<NinjaProgressData> &progress)
{
    return progress.hasData() ? progress.value().highestStreak : 0;
}
} // namespace

NumberNinjaHomeScreen::NumberNinjaHomeScreen(ProviderContainer &container, QWidget *parent)
    : ScaledWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("NumberNinjaHomeScreen"));
    // The parent, when given, decides phone or tablet at construction, and the margins, widths and
    // stretches below are chosen from it once.
    const bool tablet = ResponsiveLayout::isTablet(parent ? parent : this);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    setUpPageScroll(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *page = new ScaledBox(QBoxLayout::TopToBottom);
    page->setAutoFillBackground(false);
    auto *pageBox = page->box();
    // Starts at zero height; placeChildren sets it to the header's largest extent so the rules
    // begin below the fully expanded header.
    m_topGap = new QWidget;
    m_topGap->setFixedHeight(0);
    pageBox->addWidget(m_topGap);
    auto *bodyRow = new DesignBox(QBoxLayout::LeftToRight);
    auto *body = new ScaledBox(QBoxLayout::TopToBottom);
    body->setMaximumWidth(QWIDGETSIZE_MAX);
    body->box()->setDesignMargins(tablet ? 40 : 20, 24, tablet ? 40 : 20, 0);
    m_rules = new NinjaRulesScroll(tablet);
    body->box()->addWidget(m_rules);
    body->box()->addDesignSpacing(32);
    // The grid callbacks can run after the page is gone, so they hold a guarded pointer and do
    // nothing then.
    QPointer<NumberNinjaHomeScreen> self(this);
    m_modes = new GameModesGrid(
        tablet,
        [self]() {
            if (self)
                self->openSolo();
        },
        [self]() {
            if (self)
                self->openDuel();
        });
    body->box()->addWidget(m_modes);
    body->box()->addDesignSpacing(32);
    // On a tablet the body is capped at kMaxBodyWidth design units through this property, which
    // placeChildren reads back; 0 means no cap, and on a phone the body takes the whole row with
    // stretch factor 1 instead.
    body->setProperty("maxDesignWidth", tablet ? kMaxBodyWidth : 0.0);
    bodyRow->addStretch(tablet ? 1 : 0);
    bodyRow->addWidget(body, tablet ? 0 : 1);
    bodyRow->addStretch(tablet ? 1 : 0);
    pageBox->addLayout(bodyRow);
    pageBox->addStretch(1);
    m_scroll->setWidget(page);

    GameSliverHeaderDelegate::Config config;
    config.tag = QStringLiteral("game_card_RADUZA DIRED");
    config.title = QStringLiteral("Raduza Dired");
    config.description = QStringLiteral("Slice mental math problems before they touch the ground!");
    config.picture = QStringLiteral("assets/images/arith.png");
    config.background = ninja_palette::headerFace();
    config.edge = ninja_palette::headerEdge();
    config.chipImage = QStringLiteral("assets/animated_gifs/fire.gif");
    // The first figure comes from the value present now; the listener below keeps it current
    // afterwards.
    const int streak = bestStreak(container.read(ninjaProgressStreamProvider));
    config.chipLabel = QString::number(streak);
    config.chipAccessibleName = GameSliverHeaderDelegate::bestStreakChipName(streak);
    config.topInset = kTopInset;
    config.isTablet = tablet;
    // Back pops when a page lies below, else goes home (the hub may have been reached by `go`).
    config.navigation = routerHeaderNavigation(container.read(routerProvider));
    m_header = new GameSliverHeaderDelegate(config, this);
    m_header->attachTo(m_scroll);
    // A collapsing or expanding header changes its height, so it is resized and raised again each
    // time.
    connect(m_header, &GameSliverHeaderDelegate::extentChanged, this, [this](double) { placeHeader(); });

    // The figure follows the stored row live; 0 while none has arrived or the stream failed.
    m_progressSubscription = container.listen<AsyncValue<NinjaProgressData>>(
        ninjaProgressStreamProvider, [self](const AsyncValue<NinjaProgressData> &progress) {
            if (self)
                self->m_header->setChipLabel(QString::number(bestStreak(progress)),
                                             GameSliverHeaderDelegate::bestStreakChipName(bestStreak(progress)));
        });
}

// The modal reports the chosen route later; the guard covers a page closed meanwhile, and a
// missing router leaves the choice unused.
void NumberNinjaHomeScreen::openSolo()
{
    QPointer<NumberNinjaHomeScreen> self(this);
    DifficultySelectorModal::show(this, [self](const QString &route) {
        if (!self)
            return;
        if (auto router = self->m_container.read(routerProvider))
            router->push(route);
    });
}

void NumberNinjaHomeScreen::openDuel()
{
    if (auto router = m_container.read(routerProvider))
        router->push(duelRoute);
}

// The header is a sibling drawn over the scroll area, so it spans the full width at its current
// extent in pixels and is raised to stay on top.
void NumberNinjaHomeScreen::placeHeader()
{
    m_header->setGeometry(0, 0, width(), px(m_header->extent()));
    m_header->raise();
}

void NumberNinjaHomeScreen::placeChildren()
{
    m_scroll->setGeometry(rect());
    m_topGap->setFixedHeight(px(GameSliverHeaderDelegate::maxExtent(kTopInset, isTablet())));
    // The grid's parent is the body box carrying maxDesignWidth. With a cap of 700, a window
    // narrower than px(700) gives the body the window width, a wider one gives px(700), and the
    // row's stretches centre it.
    if (auto *body = m_modes->parentWidget()) {
        const double maxWidth = body->property("maxDesignWidth").toDouble();
        if (maxWidth > 0)
            body->setFixedWidth(std::min(px(maxWidth), width()));
    }
    placeHeader();
}

// The viewport and the page draw no background, so the theme colour painted here shows through
// them.
void NumberNinjaHomeScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), theme().scaffoldBackgroundColor);
}
