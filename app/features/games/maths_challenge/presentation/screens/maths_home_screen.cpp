/*
 * Shows the maths hub: a collapsing header with the best streak, a rules panel, a heading and the
 * mode grid, inside a scroll area whose body is kept taller than the screen. The streak comes from
 * a listener on a private provider that follows the stored maths row. Choosing solo opens a
 * difficulty modal as a dialog route, and its pick closes the modal and pushes the solo location
 * with the step and topic. The header is rebuilt when the width class changes, and placeChildren
 * lays everything out again when the header's extent changes.
 */
#include "app/features/games/maths_challenge/presentation/screens/maths_home_screen.h"

#include "app/core/theme/app_colors.h"
#include "app/core/db/app_database.h"
#include "app/core/db/daos/maths_dao.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/provider_container.h"
#include "app/core/providers/session_invalidation.h"
#include "app/shared/routing/router_header_navigation.h"
#include "app/shared/routing/router_provider.h"
#include "app/features/games/maths_challenge/presentation/widgets/clear_scroll_area.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_difficulty_selector_modal.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_game_modes_grid.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_rules_scroll.h"
#include "app/shared/widgets/game/game_sliver_header_delegate.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/typography/app_text.h"
#include "app/core/db/tables/maths_progress_data.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The maths row as the hub shows it: loading until the first read; an error (no single row) shows as 0.
// Kept for the run, and dropped at sign-out so the next learner's row is read afresh.
const Provider<AsyncValue<MathsProgressData>> mathsHubProgressProvider(
    QStringLiteral("mathsHubProgressProvider"), [](Ref &ref) {
        invalidateOnLogout(ref);
        // Held weakly, so rows arriving after the provider is gone are dropped.
        std::weak_ptr<Ref> weak = ref.weak_from_this();
        // Kept in a shared pointer so the dispose hook can cancel it.
        auto subscription = std::make_shared<Subscription>(ref.watch(databaseProvider)->mathsDao().watchMathsProgress().listen(
            [weak](const MathsProgressData &row) {
                if (auto r = weak.lock())
                    r->setSelf(AsyncValue<MathsProgressData>::data(row));
            },
            [weak](const StreamError &error) {
                if (auto r = weak.lock())
                    r->setSelf(AsyncValue<MathsProgressData>::error(error.message));
            }));
        ref.onDispose([subscription]() { subscription->cancel(); });
        return AsyncValue<MathsProgressData>::loading();
    });

const QColor kHeaderFace = AppColors::softBlue100();
const QColor kHeaderEdge = AppColors::softBlue300();

} // namespace

MathsHomeScreen::MathsHomeScreen(ProviderContainer &container, QWidget *parent) : ScaledWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("mathsHomeScreen"));
    m_body = new QWidget;
    m_scroll = makeClearScrollArea(m_body, false, this);
    // Scrolled by wheel and keys; the header collapses as it does.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_rules = new MathsRulesScroll(m_body);
    auto *heading = new AppText(QStringLiteral("Choose Your Mode"), AppTextVariant::headlineSmall, m_body);
    heading->setObjectName(QStringLiteral("mathsModesHeading"));
    heading->setFontWeight(800);
    heading->setColor(Qt::black);
    // The grid's callbacks do nothing once the screen is destroyed.
    QPointer<MathsHomeScreen> self(this);
    m_modes = new MathsGameModesGrid(
        [self] {
            if (self)
                self->showModeSelector();
        },
        [self] {
            if (self)
                self->openRace();
        },
        m_body);

    m_progress = container.listen<AsyncValue<MathsProgressData>>(
        mathsHubProgressProvider,
        [this](const AsyncValue<MathsProgressData> &value) {
            // Loading and error both show 0.
            m_bestStreak = value.hasData() ? value.value().highestStreak : 0;
            // The first call may come before buildHeader, which then reads m_bestStreak itself.
            if (m_header)
                m_header->setChipLabel(streakFigure(), GameSliverHeaderDelegate::bestStreakChipName(m_bestStreak));
        },
        true);
    buildHeader();
}

MathsHomeScreen::~MathsHomeScreen() = default;

QString MathsHomeScreen::streakFigure() const { return QString::number(m_bestStreak); }

void MathsHomeScreen::buildHeader()
{
    GameSliverHeaderDelegate::Config config;
    config.tag = QStringLiteral("game_card_MATHS CHALLENGE");
    config.title = QStringLiteral("Maths Challenge");
    config.description = QStringLiteral("Race the clock and crush maths questions before time runs out!");
    config.picture = QStringLiteral("assets/images/maths.png");
    config.background = kHeaderFace;
    config.edge = kHeaderEdge;
    config.chipLabel = streakFigure();
    config.chipAccessibleName = GameSliverHeaderDelegate::bestStreakChipName(m_bestStreak);
    config.chipImage = QStringLiteral("assets/animated_gifs/fire.gif");
    config.isTablet = ResponsiveLayout::isTablet(this);
    config.navigation = routerHeaderNavigation(m_container.read(routerProvider));
    // The old header goes before its replacement; on the first build the pointer is null.
    delete m_header;
    m_header = new GameSliverHeaderDelegate(config, this);
    m_header->setObjectName(QStringLiteral("mathsHeader"));
    m_header->setProperty("tablet", config.isTablet);
    m_header->attachTo(m_scroll);
    // Starts at the current scroll position in unscaled units, so a rebuild in mid-scroll keeps
    // the same collapse.
    m_header->setShrinkOffset(m_scroll->verticalScrollBar()->value() / scale());
    connect(m_header, &GameSliverHeaderDelegate::extentChanged, this, [this] { placeChildren(); });
    m_header->show();
    // Raised above the scroll area so content scrolls beneath it.
    m_header->raise();
    placeChildren();
}

void MathsHomeScreen::showModeSelector()
{
    Navigator *nav = Navigator::rootOf(this);
    // Returns when there is no root navigator or a selector route is already recorded.
    if (!nav || m_selector)
        return;
    QPointer<MathsHomeScreen> self(this);
    // Filled after pushDialog, because close is built before the route exists.
    auto routeHolder = std::make_shared<QPointer<Route>>();
    auto close = [nav = QPointer<Navigator>(nav), routeHolder] {
        if (nav && *routeHolder)
            nav->removeRoute(routeHolder->data());
    };
    auto pick = [self, close](int step, QuestionTopic topic) {
        // The modal closes first; the solo route is pushed only if the screen still exists.
        close();
        if (!self)
            return;
        const auto router = self->m_container.read(routerProvider);
        router->push(soloLocation, QVariantMap{{QStringLiteral("difficultyStep"), step},
                                               {QStringLiteral("topic"), QVariant::fromValue(topic)}});
    };
    auto *selector = new MathsDifficultySelectorModal(m_container, pick, close);
    Route *route = nav->pushDialog(selector, true, Navigator::DialogBarrier::transparent);
    *routeHolder = route;
    m_selector = route;
}

void MathsHomeScreen::openRace()
{
    m_container.read(routerProvider)->push(raceLocation);
}

void MathsHomeScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), theme().scaffoldBackgroundColor);
}

void MathsHomeScreen::scaleChanged()
{
    ScaledWidget::scaleChanged();
    // The header's sizes follow the width class it was made for.
    if (m_header && ResponsiveLayout::isTablet(this) != m_header->property("tablet").toBool())
        buildHeader();
}

void MathsHomeScreen::placeChildren()
{
    if (!m_header)
        return;
    // The scroll area covers the whole screen; the header sits on top of it.
    m_scroll->setGeometry(rect());
    const bool tablet = ResponsiveLayout::isTablet(this);
    // The scroll area's own width: its viewport follows only once the area has laid itself out.
    const int viewportWidth = width();
    const int inset = px(tablet ? 48 : 24);
    // If px leaves its argument as is: a tablet 1000 wide gives inset 48, column min(904, 700) =
    // 700 and left 150; a phone 400 wide gives column 352 and left 24.
    const int columnWidth = tablet ? qMin(viewportWidth - 2 * inset, px(700)) : viewportWidth - 2 * inset;
    const int left = (viewportWidth - columnWidth) / 2;
    // Content starts below the fully expanded header.
    int y = qRound(pxf(GameSliverHeaderDelegate::maxExtent(0, tablet))) + inset;
    // Found by object name, as no member holds the heading.
    auto *heading = m_body->findChild<AppText *>(QStringLiteral("mathsModesHeading"));
    const int rulesH = m_rules->heightForWidth(columnWidth);
    m_rules->setGeometry(left, y, columnWidth, rulesH);
    y += rulesH + px(24);
    const int headingH = heading->heightForWidth(columnWidth);
    heading->setGeometry(left, y, columnWidth, headingH);
    y += headingH + px(16);
    const int modesH = m_modes->heightForWidth(columnWidth);
    m_modes->setGeometry(left, y, columnWidth, modesH);
    y += modesH + inset;
    // Always a little to scroll, so the header can collapse.
    const int minHeight = height() + qRound(pxf(GameSliverHeaderDelegate::maxExtent(0, tablet) - GameSliverHeaderDelegate::minExtent(0, tablet)));
    // The body never falls below minHeight, so the header can always collapse fully.
    m_body->resize(viewportWidth, qMax(y, minHeight));
    // The header spans the width and takes its current extent as its height.
    m_header->setGeometry(0, 0, viewportWidth, qRound(pxf(m_header->extent())));
}
