/*
 * Builds the section list: a scroll area holding a centred column of section cards, with a
 * collapsing header widget floated over its top. The progress controller is kept alive by a
 * subscription and drives both parts. Each of its state changes rebuilds the card column, and
 * rebuilds the header only when the star total or tablet mode differ. Tapping a card builds a play
 * location from the section's level to resume and pushes it through the router. Resizes rebuild
 * both parts when the tablet mode flips, and always reposition the header.
 */
#include "app/features/games/zuno/presentation/screens/zuno_home_screen.h"

#include "app/shared/widgets/layout/page_scroll.h"

#include "app/core/providers/provider_container.h"
#include "app/shared/routing/router_provider.h"
#include "app/features/games/zuno/domain/services/level_data.h"
#include "app/features/games/zuno/domain/services/level_to_resume.h"
#include "app/features/games/zuno/presentation/controllers/zuno_progress_controller.h"
#include "app/features/games/zuno/presentation/providers/zuno_providers.h"
#include "app/features/games/zuno/presentation/theme/zuno_palette.h"
#include "app/features/games/zuno/presentation/widgets/zuno_section_card.h"
#include "app/shared/widgets/game/game_sliver_header_delegate.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scaled_box.h"

#include "app/core/theme/app_theme.h"

#include <QPainter>
#include <QScrollArea>

namespace {
// Maximum column width on tablets in design units, scaled by px; the stretches either side of the
// column centre it.
constexpr double kTabletColumnWidth = 700;
} // namespace

ZunoHomeScreen::ZunoHomeScreen(ProviderContainer &container, QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_scroll(new QScrollArea(this)),
      m_column(new ScaledBox(QBoxLayout::TopToBottom))
{
    // Subscribed before it is read: an auto-disposed value nobody listens to would go at once.
    m_progressSubscription =
        container.listen<std::shared_ptr<ZunoProgressController>>(zunoProgressControllerProvider, [](const auto &) {});
    m_progress = container.read(zunoProgressControllerProvider);
    setObjectName(QStringLiteral("ZunoHomeScreen"));
    auto *holder = new ScaledBox(QBoxLayout::LeftToRight);
    holder->box()->addStretch();
    // The column takes the spare width first; once it reaches its tablet maximum, the empty
    // stretches share the rest and centre it.
    holder->box()->addWidget(m_column, 100);
    holder->box()->addStretch();
    holder->setAutoFillBackground(false);
    m_scroll->setWidget(holder);
    // Resizable so the holder follows the viewport's width and the cards wrap to it.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    setUpPageScroll(m_scroll);
    // Transparent so the scaffold colour painted by paintEvent shows behind the cards.
    m_scroll->viewport()->setAutoFillBackground(false);

    // rebuildHeader returns early unless stars or tablet mode changed, so most progress updates
    // keep the header and its collapse state.
    connect(m_progress.get(), &NotifierBase::stateChanged, this, [this] {
        rebuildCards();
        rebuildHeader();
    });
    rebuildCards();
    rebuildHeader();
}

// Only the current card box holds cards, because rebuildCards deletes the previous box before
// adding a new one.
QList<ZunoSectionCard *> ZunoHomeScreen::cards() const { return m_column->findChildren<ZunoSectionCard *>(); }

QString ZunoHomeScreen::playLocation(int sectionId) const
{
    // An unknown id falls through to an empty string, which play takes as nothing to open. Section
    // 2 resuming at level 7 gives "/game/zuno/play?section=2&level=7".
    for (const ZunoSection &section : LevelData::sections())
        if (section.id == sectionId)
            return QStringLiteral("/game/zuno/play?section=%1&level=%2")
                .arg(sectionId)
                .arg(getLevelToResume(section, m_progress->state()));
    return QString();
}

void ZunoHomeScreen::play(int sectionId)
{
    // Only while the list is the page in front (a second tap during the push opens nothing more).
    const QString location = playLocation(sectionId);
    if (location.isEmpty() || !isVisible())
        return;
    const std::shared_ptr<AppRouter> router = m_container.read(routerProvider);
    // With no top route the push still goes ahead; with one, this screen must lie inside its view.
    if (Route *top = router->navigator()->topRoute(); top && !top->view()->isAncestorOf(this))
        return;
    router->push(location);
}

void ZunoHomeScreen::rebuildCards()
{
    const bool tablet = ResponsiveLayout::isTablet(this);
    // A fresh column each time: the box keeps track of its design spacings.
    delete m_cards;
    m_cards = new ScaledBox(QBoxLayout::TopToBottom);
    m_cards->box()->setDesignMargins(16, 0, 16, 24);
    m_column->setMaximumWidth(tablet ? px(kTabletColumnWidth) : QWIDGETSIZE_MAX);
    // The header floats over the content rather than sitting in the layout, so the first gap
    // reserves its fully expanded height plus 16.
    m_cards->box()->addDesignSpacing(GameSliverHeaderDelegate::maxExtent(0, tablet) + 16);
    const ZunoProgressState progress = m_progress->state();
    bool first = true;
    for (const ZunoSection &section : LevelData::sections()) {
        if (!first)
            m_cards->box()->addDesignSpacing(tablet ? 24 : 16);
        first = false;
        const int id = section.id;
        // A section is open when its id is at most highestUnlockedSection: with 2 unlocked,
        // sections 1 and 2 open and 3 stays locked.
        auto *card = new ZunoSectionCard(section, id <= progress.highestUnlockedSection, [this, id]() { play(id); });
        m_cards->box()->addWidget(card);
    }
    // The trailing stretch keeps the cards packed at the top when they are shorter than the
    // viewport.
    m_cards->box()->addStretch();
    m_column->box()->addWidget(m_cards);
}

void ZunoHomeScreen::rebuildHeader()
{
    const bool tablet = ResponsiveLayout::isTablet(this);
    const int stars = m_progress->state().totalStars;
    // Both cached values start at -1, so the first call always builds a header.
    if (m_header && m_headerTablet == int(tablet) && m_headerStars == stars)
        return;
    m_headerTablet = int(tablet);
    m_headerStars = stars;
    // The collapse amount is carried into the new header, so rebuilding does not snap it back to
    // fully expanded.
    const double offset = m_header ? m_header->shrinkOffset() : 0;
    delete m_header;

    GameSliverHeaderDelegate::Config config;
    config.tag = QStringLiteral("game_card_ZUNO");
    config.title = QStringLiteral("Zuno");
    config.description = QStringLiteral("Unlock logic puzzles by guiding Zuno through complex paths.");
    config.picture = QStringLiteral("assets/images/puzzle.png");
    config.background = ZunoPalette::pinkLight();
    config.edge = ZunoPalette::pinkEdge();
    // Three stars per level: with 20 levels and 12 stars the chip reads "12/60".
    const qsizetype allStars = 3 * LevelData::levels().size();
    config.chipLabel = QStringLiteral("%1/%2").arg(stars).arg(allStars);
    config.chipAccessibleName = QStringLiteral("%1 of %2 stars").arg(stars).arg(allStars);
    config.chipIcon = QStringLiteral("star");
    config.isTablet = tablet;
    std::shared_ptr<AppRouter> router = m_container.read(routerProvider);
    // The header's navigation holds only a weak pointer; once the router is gone, go does nothing.
    std::weak_ptr<AppRouter> weakRouter = router;
    config.navigation.go = [weakRouter](const QString &location) {
        if (auto r = weakRouter.lock())
            r->go(location);
    };
    m_header = new GameSliverHeaderDelegate(config, this);
    m_header->setObjectName(QStringLiteral("zunoHeader"));
    m_header->attachTo(m_scroll);
    m_header->setShrinkOffset(offset);
    connect(m_header, &GameSliverHeaderDelegate::extentChanged, this, [this] { placeHeader(); });
    m_header->show();
    // Sized now for the current extent; the extentChanged connection re-places it as the header
    // collapses.
    placeHeader();
}

void ZunoHomeScreen::placeHeader()
{
    if (m_header) {
        // Spans the full width at the header's scaled extent and is raised above the scroll area,
        // which covers the whole screen.
        m_header->setGeometry(0, 0, width(), px(m_header->extent()));
        m_header->raise();
    }
}

void ZunoHomeScreen::resizeEvent(QResizeEvent *event)
{
    ScaledWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
    const bool tablet = ResponsiveLayout::isTablet(this);
    // Only a crossing of the tablet threshold changes spacings, column width and header layout, so
    // only then are both rebuilt.
    if (m_headerTablet != int(tablet)) {
        rebuildCards();
        rebuildHeader();
    }
    placeHeader();
}

void ZunoHomeScreen::scaleChanged()
{
    ScaledWidget::scaleChanged();
    // px results change with the scale, so the header's pixel height is recomputed.
    placeHeader();
}

void ZunoHomeScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The only background fill, since the scroll area, its viewport and the holder are all
    // transparent.
    p.fillRect(rect(), theme().scaffoldBackgroundColor);
}
