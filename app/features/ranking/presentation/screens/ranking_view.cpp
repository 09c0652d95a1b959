/*
 * Builds the Ranking tab from the provider container. A subscription to globalLeaderboardProvider
 * and the refresh controller's stateChanged signal both call render(). render() picks what to show
 * from the async board value, rebuilds the scroll content only when the shown board really
 * changes, and then places every child. The sunburst, scroll area, header, spinner and rank bar
 * are siblings over one rect, and each placeChildren() pass raises the header, rank bar and
 * spinner above the scroll area. A scale change rebuilds the header and content on a queued call.
 */
#include "app/features/ranking/presentation/screens/ranking_view.h"

#include "app/shared/widgets/layout/page_scroll.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/app_logger.h"
#include "app/features/ranking/presentation/controllers/leaderboard_refresh_controller.h"
#include "app/features/ranking/presentation/widgets/leaderboard_parts.h"
#include "app/features/ranking/presentation/widgets/ranking_palette.h"
#include "app/features/ranking/providers/global_leaderboard_provider.h"
#include "app/shared/widgets/layout/widget_disposal.h"
#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "app/shared/widgets/painting/animated_sunburst.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

// The pinned header: transparent, content inset 16 at the top and bottom and by the side margin.
class RankingView::Header : public ScaledWidget {
public:
    using ScaledWidget::ScaledWidget;
};

// The scrolling part: the podium, then the page-coloured panel with the other rows, reaching at least to the
// bottom of the view.
class RankingView::BoardView : public ScaledWidget {
public:
    // `top` is the header height, so the podium starts below the pinned header. `viewportHeight`
    // sets the least height of the content.
    BoardView(const LeaderboardResponse &response, bool tablet, int top, int viewportHeight)
        : m_top(top), m_viewport(viewportHeight)
    {
        // An empty board (offline without a kept one) has no podium.
        if (!response.topPlayers.isEmpty())
            m_podium = new PodiumArea(response.topPlayers.mid(0, 3), tablet, this);
        // The first three entries stand on the podium, so rows start at index 3. A board of three
        // or fewer players has no rows.
        for (qsizetype i = 3; i < response.topPlayers.size(); ++i)
            m_rows << new LeaderboardRow(response.topPlayers[i], tablet, this);
    }
    void setViewportHeight(int h)
    {
        m_viewport = h;
        placeChildren();
    }
    int contentHeight() const
    {
        // It is the header inset, a 24 gap, the podium, 32 above the rows, the rows, then 230 of
        // room at the end. With no podium that part counts as 0.
        int h = m_top + px(24) + (m_podium ? m_podium->sizeHint().height() : 0) + px(32);
        for (LeaderboardRow *row : m_rows)
            h += row->sizeHint().height();
        return h + px(230);
    }
    QList<LeaderboardRow *> rows() const { return m_rows; }
    PodiumArea *podium() const { return m_podium; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath panel;
        // The panel runs 40 past the bottom edge, so only its top corners show as rounded.
        const QRectF r(0, m_panelTop, width(), height() - m_panelTop + pxf(40));
        panel.addRoundedRect(r, pxf(32), pxf(32));
        p.fillPath(panel, theme().scaffoldBackgroundColor);
    }

    void placeChildren() override
    {
        const QSize podium = m_podium ? m_podium->sizeHint() : QSize(0, 0);
        const int podiumTop = m_top + px(24);
        if (m_podium)
            m_podium->setGeometry((width() - podium.width()) / 2, podiumTop, podium.width(), podium.height());
        // The panel begins where the podium ends, and paintEvent draws from m_panelTop.
        m_panelTop = podiumTop + podium.height();
        int y = m_panelTop + px(32);
        // Rows are centred within at most 900 px. A view 1100 wide gets 100 on each side, and any
        // view narrower than 900 gets 0.
        const int side = std::max(0, (width() - px(900)) / 2);
        for (LeaderboardRow *row : m_rows) {
            const int h = row->sizeHint().height();
            row->setGeometry(side, y, width() - 2 * side, h);
            y += h;
        }
        // At least the viewport's height, so the panel reaches the bottom even with few rows.
        setMinimumHeight(std::max(contentHeight(), m_viewport));
        update();
    }

private:
    int m_top;
    int m_viewport;
    int m_panelTop = 0;
    PodiumArea *m_podium = nullptr;
    QList<LeaderboardRow *> m_rows;
};

RankingView::RankingView(ProviderContainer &container, std::function<void()> openDrawer, QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_openDrawer(std::move(openDrawer))
{
    setObjectName(QStringLiteral("rankingView"));
    m_sunburst = new AnimatedSunburst(AnimatedSunburstSettings(), this);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    setUpPageScroll(m_scroll);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int offset) { setTitleOpacity(1 - std::clamp((offset / scale() - 10) / 50.0, 0.0, 1.0)); });
    m_header = new Header(this);
    // Hidden until render() finds a load or a refresh running.
    m_spinner = new CircularProgress(40, 4, RankingPalette::orange(), this);
    m_spinner->hide();
    // The view holds the controller's shared_ptr, which keeps the autoDispose controller alive
    // while the view exists.
    m_refresher = m_container.read(leaderboardRefreshControllerProvider);
    m_boardSubscription = m_container.listen<Board>(globalLeaderboardProvider, [this](const Board &) { render(); });
    // The controller's running flag also drives the button's look, so its state changes re-render
    // too.
    connect(m_refresher.get(), &NotifierBase::stateChanged, this, [this] { render(); });
    buildHeader();
    render();
}

RankingView::~RankingView() = default;

QWidget *RankingView::board() const { return m_board.data(); }

bool RankingView::tablet() const { return ResponsiveLayout::isTablet(this); }

int RankingView::headerHeight() const { return px(tablet() ? 100 : 85); }

// Busy while the board loads for any reason or a manual refresh is still running.
bool RankingView::isBusy() const { return m_container.read(globalLeaderboardProvider).isLoading() || m_refresher->state().running; }

void RankingView::buildHeader()
{
    // Every direct child is discarded first, so buildHeader() can run again after a scale change
    // without piling up buttons.
    for (QWidget *child : m_header->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        discardWidget(child);
    m_menu = nullptr;
    // The menu button opens the drawer and is built only on a small tablet. Elsewhere m_menu stays
    // null and the title starts at the side margin.
    if (ResponsiveLayout::isSmallTablet(this)) {
        auto *menu = new AppHeaderButton(QStringLiteral("menu"), [this] {
            if (m_openDrawer)
                m_openDrawer();
        }, Qt::black, m_header);
        menu->setAccessibleName(QStringLiteral("Menu"));
        m_menu = menu;
    }
    m_title = new AppText(QStringLiteral("Leaderboard"), AppTextVariant::displaySmall, m_header);
    m_title->setColor(Qt::white);
    m_title->setFontWeight(800);
    m_title->setFontSize(tablet() ? 42 : 32);
    m_title->setMaxLines(1);
    m_refresh = new AppHeaderButton(QStringLiteral("refresh"), [this] { refresh(); }, Qt::black, m_header);
    m_refresh->setAccessibleName(QStringLiteral("Refresh"));
    if (m_menu)
        m_menu->show();
    m_title->show();
    m_refresh->show();
    // Applies the kept opacity to the header again, so a rebuild while scrolled keeps the faded
    // state.
    setTitleOpacity(m_titleOpacity);
}

void RankingView::setTitleOpacity(double opacity)
{
    m_titleOpacity = opacity;
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_header->graphicsEffect());
    // At full opacity the effect is removed outright rather than kept at 1.
    if (opacity >= 1) {
        m_header->setGraphicsEffect(nullptr);
    } else {
        if (!effect) {
            effect = new QGraphicsOpacityEffect(m_header);
            m_header->setGraphicsEffect(effect);
        }
        effect->setOpacity(opacity);
    }
    // A header faded out takes no input.
    m_header->setAttribute(Qt::WA_TransparentForMouseEvents, opacity <= 0.01);
    // At 0.01 or below the header ignores the mouse and is disabled, so its faded buttons cannot
    // be hit.
    m_header->setEnabled(opacity > 0.01);
}

void RankingView::refresh()
{
    // Nothing starts while the board loads or a refresh runs.
    if (isBusy())
        return;
    QPointer<RankingView> self(this);
    // The controller is copied into the task so it outlives the await even if the view goes.
    // `self` becomes null in that case, and the snackbar is skipped.
    std::shared_ptr<LeaderboardRefreshController> refresher = m_refresher;
    spawnGuarded([self, refresher]() -> QCoro::Task<void> {
        QCoro::Task<LeaderboardRefreshOutcome> task = refresher->refresh();
        const LeaderboardRefreshOutcome outcome = co_await std::move(task);
        // Refreshed and failed outcomes show nothing here; the board itself shows the result.
        if (!self || outcome.kind != LeaderboardRefreshOutcome::Kind::throttled)
            co_return;
        ContextExtensions::showSnackBar(self, LeaderboardRefreshController::waitMessage(outcome.waitSeconds));
    });
}

void RankingView::logError(const Board &board)
{
    // The same error seen on a later render is not logged again. Only a different one is.
    if (!board.hasError() || (m_lastLogged && *m_lastLogged == board))
        return;
    m_lastLogged = board;
    const QString error = board.errorMessage();
    // Errors naming a failed host lookup or a socket exception count as offline and are logged as
    // warnings. Any other error is logged as an error.
    if (error.contains(QStringLiteral("Failed host lookup")) || error.contains(QStringLiteral("SocketException")))
        AppLogger::w(QStringLiteral("Offline: Could not load leaderboard - ") + error);
    else
        AppLogger::e(QStringLiteral("Error loading leaderboard"), error);
}

void RankingView::render()
{
    const Board board = m_container.read(globalLeaderboardProvider);
    const bool busy = isBusy();
    // Grey and inert while anything loads, so refreshes never overlap.
    m_refresh->setColor(busy ? RankingPalette::lightBorder() : QColor(Qt::white));
    m_refresh->icon()->setColor(busy ? RankingPalette::grey() : QColor(Qt::black));
    m_refresh->setOnTap(busy ? std::function<void()>() : [this] { refresh(); });
    m_refresh->setAccessibleName(QStringLiteral("Refresh"));
    logError(board);

    std::optional<LeaderboardResponse> response;
    Shown shown = Shown::nothing;
    // An error wins over loading. A load with a previous board keeps that board shown, while a
    // load with none is a first load. A settled value without a board shows nothing.
    if (board.hasError()) {
        shown = Shown::error;
    } else if (board.isLoading()) {
        const auto previous = board.valueOrPrevious();
        if (previous && *previous) {
            shown = Shown::board;
            response = **previous;
        } else {
            shown = Shown::firstLoad;
        }
    } else if (board.value()) {
        shown = Shown::board;
        response = *board.value();
    }

    // The same board again (a refetch on reconnect, a refresh that brought nothing new) stays as it is, scrolled
    // where the learner left it.
    if (response && m_board && m_shown == Shown::board && m_boardResponse == *response && m_boardTablet == tablet()) {
        m_spinner->setVisible(board.isLoading() || m_refresher->state().running);
        placeChildren();
        return;
    }
    // A board replacing a board keeps its scroll offset (-1: none to keep).
    const int keptOffset = response && m_board ? m_scroll->verticalScrollBar()->value() : -1;

    // The old content and the old rank bar go before the new ones are built.
    auto *old = m_scroll->takeWidget();
    discardWidget(old);
    discardWidget(m_rankBar);
    m_shown = shown;
    m_boardResponse = response;
    m_boardTablet = tablet();
    QWidget *content = nullptr;
    if (response) {
        // The board starts under the header and gets the viewport height as its least height.
        m_board = new BoardView(*response, tablet(), headerHeight(), m_scroll->viewport()->height());
        content = m_board;
        // The rank bar is a child of the view, not of the scroll content, so it stays pinned at
        // the bottom while the board scrolls.
        m_rankBar = new YourRankBar(response->currentUser, tablet(), this);
        m_rankBar->show();
    } else {
        // Without a board the content is a blank page, carrying the message only on an error.
        auto *page = new ScaledWidget;
        if (shown == Shown::error) {
            auto *text = new AppText(QStringLiteral("Check your connection to view the leaderboard."), AppTextVariant::titleMedium, page);
            text->setColor(RankingPalette::paleWhite());
            text->setTextAlign(Qt::AlignHCenter);
            text->setObjectName(QStringLiteral("rankingError"));
        }
        content = page;
    }
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false); // after setWidget, which turns it on: the sunburst shows through
    m_spinner->setVisible(board.isLoading() || m_refresher->state().running);
    placeChildren();
    if (keptOffset >= 0) {
        // The new board's height is known only now (it is laid out when shown); the scroll area learns its new
        // range on a posted layout request, too late for the offset. Setting the resizable flag again makes it
        // take the range at once.
        m_scroll->setWidgetResizable(true);
        m_scroll->verticalScrollBar()->setValue(keptOffset);
    }
}

void RankingView::scaleChanged()
{
    ScaledWidget::scaleChanged();
    // Several scale changes before the queued call run produce one rebuild.
    if (m_rebuildQueued)
        return;
    // On the next turn: the scale broadcast that got here is still walking the old widgets.
    m_rebuildQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_rebuildQueued = false;
        buildHeader();
        render();
    }, Qt::QueuedConnection);
}

void RankingView::placeChildren()
{
    m_sunburst->setGeometry(rect());
    m_scroll->setGeometry(rect());
    // Side margin: 40 on a tablet, 20 otherwise.
    const int side = px(tablet() ? 40 : 20);
    const int h = headerHeight();
    m_header->setGeometry(0, 0, width(), h);
    // inner is the header without its 16 insets at the top and bottom. The buttons and title are
    // centred vertically in it.
    const int inner = h - px(32);
    int x = side;
    if (m_menu) {
        const QSize s = m_menu->sizeHint();
        m_menu->setGeometry(x, px(16) + (inner - s.height()) / 2, s.width(), s.height());
        x += s.width() + px(12);
    }
    const QSize r = m_refresh->sizeHint();
    m_refresh->setGeometry(width() - side - r.width(), px(16) + (inner - r.height()) / 2, r.width(), r.height());
    // The title gets the width left between the menu and the refresh button, and 12 less again for
    // the gap before the refresh button.
    const int titleH = m_title->heightForWidth(std::max(1, width() - x - side - r.width()));
    m_title->setGeometry(x, px(16) + (inner - titleH) / 2, std::max(0, width() - x - side - r.width() - px(12)), titleH);
    m_header->raise();

    // A board takes the viewport height on each pass, so its panel follows resizes.
    if (m_board)
        m_board->setViewportHeight(m_scroll->viewport()->height());
    else if (QWidget *page = m_scroll->widget()) {
        page->setMinimumHeight(m_scroll->viewport()->height());
        if (auto *text = page->findChild<AppText *>(QStringLiteral("rankingError"))) {
            const int w = std::min(width() - 2 * side, px(500));
            const int th = text->heightForWidth(w);
            // The error text is at most 500 wide and centred in the space under the header.
            text->setGeometry((width() - w) / 2, h + (height() - h - th) / 2, w, th);
        }
    }

    if (m_rankBar) {
        const int w = std::min(width() - 2 * side, px(600));
        const int bh = m_rankBar->sizeHint().height();
        // The bar is at most 600 wide, centred, with its bottom 110 above the view's bottom.
        m_rankBar->setGeometry((width() - w) / 2, height() - px(110) - bh, w, bh);
        m_rankBar->raise();
    }
    const QSize spin = m_spinner->sizeHint();
    // On a first load the spinner sits in the middle of the space under the header; over a board, in the
    // middle of the view.
    const int spinTop = m_shown == Shown::firstLoad ? h + (height() - h - spin.height()) / 2 : (height() - spin.height()) / 2;
    m_spinner->setGeometry((width() - spin.width()) / 2, spinTop, spin.width(), spin.height());
    m_spinner->raise();
}
