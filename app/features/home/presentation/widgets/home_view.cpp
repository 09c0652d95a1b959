#include "app/features/home/presentation/widgets/home_view.h"

#include "app/shared/widgets/layout/page_scroll.h"

#include "app/features/home/presentation/widgets/competitions_card.h"
#include "app/features/home/presentation/widgets/fun_games_section.h"
#include "app/features/home/presentation/widgets/home_greeting_header.h"
#include "app/features/home/presentation/widgets/home_stack.h"
#include "app/features/home/presentation/widgets/streak_card.h"
#include "app/features/home/presentation/widgets/streak_section.h"
#include "app/shared/widgets/layout/fit_to_height.h"
#include "app/shared/widgets/layout/responsive_layout.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Below desktop widths: the header on top, the rest scrolling beneath it.
class ScrollingHome : public ScaledWidget {
public:
    ScrollingHome(QWidget *header, QWidget *column, QWidget *parent)
        : ScaledWidget(parent), m_header(header), m_scroll(new QScrollArea(this))
    {
        header->setParent(this);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        setUpPageScroll(m_scroll);
        m_scroll->viewport()->setAutoFillBackground(false);
        m_scroll->setAutoFillBackground(false);
        m_scroll->setWidget(column);
        column->setAutoFillBackground(false);
    }

protected:
    void placeChildren() override
    {
        const int side = px(20);
        const int w = std::min(width() - 2 * side, px(1000));
        const int h = heightAtWidth(m_header, w);
        m_header->setGeometry((width() - w) / 2, px(16), w, h);
        const int top = px(16) + h + px(8);
        m_scroll->setGeometry(0, top, width(), height() - top);
    }

private:
    QWidget *m_header;
    QScrollArea *m_scroll;
};

} // namespace

HomeView::HomeView(ProviderContainer &container, Open open, std::function<void()> openDrawer, QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_open(std::move(open)), m_openDrawer(std::move(openDrawer))
{
    m_layout = new ResponsiveLayout([this] { return build(false); }, [this] { return build(false); }, [this] { return build(true); }, this);
}

QWidget *HomeView::build(bool desktop)
{
    const double w = ResponsiveLayout::windowWidth(this);
    const bool tablet = ResponsiveLayout::isTabletWidth(w);
    // The parts are made inside the window, not loose: each reads its width class and scale where it will stand,
    // instead of guessing from a size of its own and building itself again a turn later.
    auto *header = new HomeGreetingHeader(m_container, m_openDrawer, m_layout);
    header->setObjectName(QStringLiteral("homeHeader"));
    auto *column = new HomeStack(1000, m_layout);
    column->setObjectName(QStringLiteral("homeColumn"));
    auto *streak = new StreakSection(m_container, column);
    streak->setObjectName(QStringLiteral("streakSection"));
    column->addWidget(streak);
    column->addSpace(desktop ? 24 : tablet ? 48 : 18);
    auto *competitions = new CompetitionsCard(m_container, [this] { m_open(QStringLiteral("/game/quiz-v2")); }, column);
    competitions->setObjectName(QStringLiteral("competitionsCard"));
    column->addWidget(competitions);
    connect(header, &HomeGreetingHeader::contentKnownChanged, this, &HomeView::contentKnownChanged);
    connect(streak->card(), &StreakCard::contentKnownChanged, this, &HomeView::contentKnownChanged);
    connect(competitions, &CompetitionsCard::contentKnownChanged, this, &HomeView::contentKnownChanged);
    // The parts may know everything from the start (kept by an earlier home): told once the new view stands.
    QMetaObject::invokeMethod(this, &HomeView::contentKnownChanged, Qt::QueuedConnection);
    auto *games = new FunGamesSection([this](const QString &route) { m_open(route); }, column);
    games->setObjectName(QStringLiteral("funGames"));
    column->addWidget(games);
    if (desktop) {
        auto *all = new HomeStack(1000, m_layout);
        all->setPadding(QMarginsF(32, 24, 32, 8));
        all->addWidget(header);
        all->addWidget(column);
        // The column's fonts and sizes taken now, and the fit given its room before its column: a factor worked out
        // from unpolished parts, or in the default box of a new widget, starts far from the real one.
        all->ensurePolished();
        auto *fit = new FitToHeight(nullptr, m_layout);
        fit->setGeometry(m_layout->rect());
        fit->setChild(all);
        return fit;
    }
    column->setPadding(QMarginsF(20, 0, 20, 160));
    return new ScrollingHome(header, column, m_layout);
}

HomeGreetingHeader *HomeView::header() const { return m_layout->currentView() ? m_layout->currentView()->findChild<HomeGreetingHeader *>() : nullptr; }
StreakSection *HomeView::streakSection() const { return m_layout->currentView() ? m_layout->currentView()->findChild<StreakSection *>() : nullptr; }
CompetitionsCard *HomeView::competitionsCard() const { return m_layout->currentView() ? m_layout->currentView()->findChild<CompetitionsCard *>() : nullptr; }
FunGamesSection *HomeView::games() const { return m_layout->currentView() ? m_layout->currentView()->findChild<FunGamesSection *>() : nullptr; }

bool HomeView::isContentKnown() const
{
    HomeGreetingHeader *head = header();
    StreakSection *streak = streakSection();
    CompetitionsCard *competitions = competitionsCard();
    return head && streak && competitions && head->isContentKnown() && streak->card()->isFigureKnown() &&
           competitions->isContentKnown();
}

void HomeView::placeChildren() { m_layout->setGeometry(rect()); }
