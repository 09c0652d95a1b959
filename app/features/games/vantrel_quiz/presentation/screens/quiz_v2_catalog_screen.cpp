/*
 * Shows the competitions catalogue and keeps it in step with the shared controller. Each
 * stateChanged signal calls render, which picks one of four bodies from the controller's state: a
 * spinner, an error view, an empty view or the card grid, with the cards shown whenever the
 * catalogue is non-empty. setBody swaps the single body widget under the header and forgets the
 * scroll, pull and wrap pointers, so showCards rebuilds its scroll area only for a new cards body.
 * Card taps go through runCardAction, so one action runs at a time, and a 30-second timer either
 * refreshes the countdowns or reloads.
 */
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_v2_catalog_screen.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/progress_providers.h"
#include "app/core/providers/provider_container.h"
#include "app/core/utils/age_category_mapper.h"
#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/wall_clock.h"
#include "app/features/games/vantrel_quiz/presentation/controllers/quiz_v2_controller.h"
#include "app/features/games/vantrel_quiz/presentation/utils/quiz_v2_catalog_rules.h"
#include "app/features/games/vantrel_quiz/presentation/utils/quiz_v2_error_text.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_catalog_card.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_leaderboard_sheet.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_palette.h"
#include "app/platform/timer_factory.h"
#include "app/shared/widgets/layout/page_scroll.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/pull_to_refresh.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/layout/widget_disposal.h"
#include "app/shared/widgets/layout/wrap_box.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/navigation/app_header.h"
#include "app/shared/widgets/navigation/app_header_button.h"
#include "app/shared/widgets/states/app_empty_state.h"
#include "app/shared/widgets/states/app_error_view.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Countdown pace: the "Opens in" labels are rebuilt this often, and a reload after a scheduled
// start can come up to this long after that start.
constexpr std::chrono::seconds catalogScreenTick{30};

// The light blue circle behind the empty catalogue's trophy.
class CatalogScreenCircle : public ScaledBox {
public:
    CatalogScreenCircle() : ScaledBox(QBoxLayout::LeftToRight) { setAutoFillBackground(false); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QuizV2Palette::emptyCircle());
        // The largest circle that fits, centred: a 120 by 100 box gives d = 100, drawn at x 10, y
        // 0.
        const double d = std::min(width(), height());
        p.drawEllipse(QRectF((width() - d) / 2, (height() - d) / 2, d, d));
    }
};

// Builds the empty-catalogue body, a column whose stretches above and below keep the trophy circle
// and its two lines of text vertically centred.
QWidget *catalogScreenEmptyView()
{
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->setObjectName(QStringLiteral("quizV2EmptyCatalog"));
    column->setAutoFillBackground(false);
    column->box()->setDesignSpacing(16);
    column->box()->setDesignMargins(24);
    column->box()->addStretch(1);
    auto *circle = new CatalogScreenCircle;
    circle->box()->setDesignMargins(24);
    circle->box()->addWidget(new AppIcon(QStringLiteral("emoji_events"), 48, QuizV2Palette::schoolBlue()));
    column->box()->addWidget(circle, 0, Qt::AlignHCenter);
    auto *title = new AppText(QStringLiteral("No active competitions at the moment"), AppTextVariant::titleMedium);
    title->setFontWeight(700);
    title->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(title);
    auto *text = new AppText(QStringLiteral("Check back soon for new school and global challenges!"), AppTextVariant::bodyMedium);
    text->setColor(QuizV2Palette::slate());
    text->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(text);
    column->box()->addStretch(1);
    return column;
}

} // namespace

QuizV2CatalogScreen::QuizV2CatalogScreen(ProviderContainer &container, QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_controller(container.read(quizV2ControllerProvider)),
      m_timers(container.read(timerFactoryProvider)), m_clock(container.read(wallClockProvider)),
      m_header(nullptr), m_refresh(nullptr), m_bodyHolder(new ScaledBox(QBoxLayout::TopToBottom))
{
    setObjectName(QStringLiteral("quizV2CatalogScreen"));
    // Callbacks kept by child widgets and the timer factory check this pointer so they do nothing
    // once the screen is gone.
    QPointer<QuizV2CatalogScreen> self(this);
    m_refresh = new AppHeaderButton(
        QStringLiteral("refresh"),
        [self] {
            if (self)
                self->refresh();
        },
        QuizV2Palette::schoolBlue());
    m_refresh->setAccessibleName(QStringLiteral("Refresh"));
    m_header = new AppHeader(QStringLiteral("Competitions & Quizzes"), nullptr, m_refresh);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    m_bodyHolder->setAutoFillBackground(false);
    layout->addWidget(m_bodyHolder, 1);

    // Every controller change re-renders; the direct render below covers the state the controller
    // already holds.
    connect(m_controller.get(), &NotifierBase::stateChanged, this, [this] { render(); });
    render();

    // The countdown runs for the screen's whole life, whatever body is shown; each tick decides
    // whether anything needs doing.
    m_countdown = m_timers->createTimer();
    connect(m_countdown.get(), &AppTimer::timeout, this, [this] { onCountdownTick(); });
    m_countdown->start(catalogScreenTick);
    // Right after the first frame, as a refresh the screen started: its failure shows.
    m_timers->singleShot(std::chrono::milliseconds(0), this, [self] {
        if (self)
            self->refresh();
    });
}

QuizV2CatalogScreen::~QuizV2CatalogScreen()
{
    // Stops the countdown before the timer is released with the other members.
    if (m_countdown)
        m_countdown->stop();
}

void QuizV2CatalogScreen::refresh()
{
    // The coroutine can outlive the screen, so it holds its own controller pointer and a liveness
    // token, and checks both alive and self after the await before touching the screen.
    const std::shared_ptr<QuizV2Controller> controller = m_controller;
    const LivenessToken alive = m_mounted.token();
    QPointer<QuizV2CatalogScreen> self(this);
    spawnGuarded([controller, alive, self]() -> QCoro::Task<void> {
        co_await controller->loadCatalog();
        if (!alive || !self)
            co_return;
        // With an empty catalogue render already shows the failure as the error body; with cards
        // on screen the failure would otherwise go unseen, so it appears as a snack bar.
        if (!controller->state().catalog.isEmpty())
            self->showError();
    });
}

void QuizV2CatalogScreen::showError()
{
    const QuizV2State &state = m_controller->state();
    // Nothing to show when the controller holds neither an error code nor a message.
    if (!state.errorCode && !state.errorMessage)
        return;
    ContextExtensions::showSnackBar(this, quizV2ErrorText(state.errorCode, state.errorMessage));
}

void QuizV2CatalogScreen::render()
{
    const QuizV2State &state = m_controller->state();
    // Cards win over loading and errors: reloading a non-empty catalogue keeps the cards on
    // screen.
    if (!state.catalog.isEmpty()) {
        showCards();
        return;
    }
    if (state.isLoading) {
        // The spinner is built only when the loading body is not already shown, so repeated
        // loading notifications leave it in place.
        if (m_body != Body::loading || !m_bodyWidget) {
            auto *spinner = new ScaledBox(QBoxLayout::TopToBottom);
            spinner->setAutoFillBackground(false);
            spinner->box()->addStretch(1);
            spinner->box()->addWidget(new CircularProgress(40, 4, QuizV2Palette::schoolBlue()), 0, Qt::AlignHCenter);
            spinner->box()->addStretch(1);
            setBody(Body::loading, spinner);
        }
        return;
    }
    QPointer<QuizV2CatalogScreen> self(this);
    const auto retry = [self] {
        if (self)
            self->refresh();
    };
    if (state.errorCode || state.errorMessage) {
        QWidget *view = nullptr;
        // NETWORK_ERROR gets the no-connection picture; any other code or message goes through
        // quizV2ErrorText. Both views offer the same retry, which calls refresh.
        if (state.errorCode == QStringLiteral("NETWORK_ERROR"))
            view = new AppEmptyState(QStringLiteral("No Internet Connection\nPlease check your network and try again."),
                                     QStringLiteral("assets/images/no_internet.png"), retry);
        else
            view = new AppErrorView(quizV2ErrorText(state.errorCode, state.errorMessage), retry);
        view->setObjectName(QStringLiteral("quizV2CatalogError"));
        setBody(Body::error, view);
        return;
    }
    // Not loading, no error and no competitions.
    setBody(Body::empty, catalogScreenEmptyView());
}

void QuizV2CatalogScreen::setBody(Body body, QWidget *widget)
{
    // The three card pointers belonged to the old body, so they are cleared; showCards then sees
    // m_scroll as null and builds a new scroll area.
    if (m_bodyWidget) {
        m_bodyHolder->box()->removeWidget(m_bodyWidget);
        discardWidget(m_bodyWidget);
    }
    m_scroll = nullptr;
    m_pull = nullptr;
    m_wrap = nullptr;
    m_body = body;
    m_bodyWidget = widget;
    m_bodyHolder->box()->addWidget(widget, 1);
}

void QuizV2CatalogScreen::showCards()
{
    // The scroll area, its margins widget and the pull-to-refresh are built once per cards body;
    // later calls only replace the wrap of cards inside it.
    if (m_body != Body::cards || !m_scroll) {
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        setUpPageScroll(scroll);
        scroll->setWidgetResizable(true);
        QPalette page = scroll->palette();
        page.setColor(QPalette::Window, QuizV2Palette::pageBackground());
        scroll->setPalette(page);
        scroll->viewport()->setPalette(page);
        scroll->viewport()->setAutoFillBackground(true);
        // Viewport resizes reach eventFilter, which lays the grid out again for the new width.
        scroll->viewport()->installEventFilter(this);
        auto *margins = new QWidget;
        margins->setAutoFillBackground(false);
        auto *marginsLayout = new QVBoxLayout(margins);
        marginsLayout->setSpacing(0);
        // This stretch stays below the wrap, which is inserted at index 0, so a few cards sit at
        // the top rather than spread out.
        marginsLayout->addStretch(1);
        scroll->setWidget(margins);
        setBody(Body::cards, scroll);
        m_scroll = scroll;
        m_pull = new PullToRefresh(scroll, QuizV2Palette::schoolBlue(), m_container.read(appClockProvider));
        QPointer<QuizV2CatalogScreen> self(this);
        QPointer<PullToRefresh> pull(m_pull);
        // The pull and the screen are checked apart: endRefresh stops the indicator whether or not
        // the load succeeded, and the snack bar follows only while cards are shown.
        connect(m_pull, &PullToRefresh::refreshRequested, this, [this, self, pull] {
            const std::shared_ptr<QuizV2Controller> controller = m_controller;
            spawnGuarded([controller, self, pull]() -> QCoro::Task<void> {
                auto load = controller->loadCatalog();
                co_await std::move(load);
                if (pull)
                    pull->endRefresh();
                if (self && !controller->state().catalog.isEmpty())
                    self->showError();
            });
        });
    }
    // A new wrap each time: the old one may hold the button whose tap is running now, so it goes later.
    auto *wrap = new WrapBox(20, 20);
    wrap->setAutoFillBackground(false);
    // The margins widget's layout is the QVBoxLayout built above, so the cast holds.
    auto *marginsLayout = static_cast<QVBoxLayout *>(m_scroll->widget()->layout());
    // The card that holds the focus gets it back in its new form, so a keyboard user stays on it. A button
    // greyed while the controller loads cannot hold it: the card waits for a later rebuild, unless the user
    // has moved the focus on meanwhile.
    QWidget *focused = QApplication::focusWidget();
    // Focus inside the old wrap is recorded as the id of the card that holds it. Focus elsewhere,
    // and not where an earlier deferred restore left it, means the user moved on, so the pending
    // restore is dropped.
    if (focused && m_wrap && m_wrap->isAncestorOf(focused)) {
        m_focusCard.reset();
        for (QuizV2CatalogCard *card : cards())
            if (card->isAncestorOf(focused))
                m_focusCard = card->item().id;
    } else if (m_focusCard && focused != m_focusLanding) {
        m_focusCard.reset();
    }
    if (m_wrap) {
        marginsLayout->removeWidget(m_wrap);
        discardWidget(m_wrap);
    }
    // Index 0 puts the new wrap above the stretch.
    marginsLayout->insertWidget(0, wrap);
    m_wrap = wrap;
    const QuizV2State &state = m_controller->state();
    const QDateTime now = m_clock->now();
    QPointer<QuizV2CatalogScreen> self(this);
    // Cards keep these handlers after this call returns, so each one re-checks self.
    QuizV2CatalogRules::Handlers handlers;
    handlers.open = [self](const QuizV2CatalogItem &item) {
        if (self)
            self->open(item);
    };
    handlers.seeResult = [self](const QuizV2CatalogItem &item) {
        if (self)
            self->seeResult(item);
    };
    handlers.leaderboard = [self](const QuizV2CatalogItem &item) {
        if (self)
            self->openLeaderboard(item);
    };
    for (const QuizV2CatalogItem &item : state.catalog)
        m_wrap->addWidget(new QuizV2CatalogCard(item, QuizV2CatalogRules::actionFor(item, state.isLoading, now, handlers)));
    layoutGrid();
    // Shown and placed now, not on the next turn: a picture of the page taken in this turn (a sheet's backdrop
    // opened by the tap that changed the state) would otherwise show no cards.
    m_wrap->show();
    marginsLayout->activate();
    if (m_focusCard) {
        QuizV2CatalogCard *card = nullptr;
        for (QuizV2CatalogCard *c : cards())
            if (c->item().id == *m_focusCard)
                card = c;
        // Focus returns only to an enabled button. A disabled one keeps m_focusCard set and
        // records where the focus is now in m_focusLanding, so a later rebuild restores it if the
        // focus has not moved since.
        if (card && card->actionButton()->isEnabled()) {
            card->actionButton()->setFocus(Qt::TabFocusReason);
            m_focusCard.reset();
        } else if (card) {
            m_focusLanding = QApplication::focusWidget();
        } else {
            // The remembered card is no longer in the catalogue.
            m_focusCard.reset();
        }
    }
}

// Sizes the cards for the viewport: gridLayout gets the width in design units, the card count and
// whether this is a tablet, and returns a content width and a column count. The scale has a floor
// of 0.01 so the division stays finite.
void QuizV2CatalogScreen::layoutGrid()
{
    if (!m_wrap || !m_scroll)
        return;
    const int width = m_scroll->viewport()->width();
    const QuizV2CatalogRules::GridLayout grid = QuizV2CatalogRules::gridLayout(
        width / std::max(scale(), 0.01), int(m_wrap->items().size()), ResponsiveLayout::isTablet(this));
    // The content is centred: what the side margins and the largest width leave goes to both sides alike.
    const int side = std::max(0, (width - int(pxf(grid.contentWidth))) / 2);
    if (QLayout *margins = m_wrap->parentWidget() ? m_wrap->parentWidget()->layout() : nullptr)
        margins->setContentsMargins(side, px(4), side, px(32));
    // The cards share out the wrap's own width less its own gaps, so the columns the rule asks for fit.
    const int cardWidth = m_wrap->columnWidth(width - 2 * side, grid.columns);
    for (QuizV2CatalogCard *card : cards())
        card->setCardWidth(std::max(cardWidth, 1));
    m_wrap->updateGeometry();
}

// Only scheduled competitions matter, and with none the tick does nothing. If any start time has
// passed, the catalogue reloads so the new status comes from the backend. Otherwise the cards are
// rebuilt so their countdowns move on.
void QuizV2CatalogScreen::onCountdownTick()
{
    const QuizV2State &state = m_controller->state();
    const QDateTime now = m_clock->now();
    bool anyScheduled = false;
    bool opened = false;
    for (const QuizV2CatalogItem &item : state.catalog) {
        if (item.status != QuizV2Status::scheduled)
            continue;
        anyScheduled = true;
        if (item.startAt <= now)
            opened = true;
    }
    if (!anyScheduled)
        return;
    if (opened)
        spawnGuarded(m_controller->loadCatalog());
    else
        showCards(); // the "Opens in" labels move on
}

void QuizV2CatalogScreen::runCardAction(std::function<QCoro::Task<void>()> action)
{
    // A press while another card action runs is dropped, not queued.
    if (m_actionRunning)
        return;
    m_actionRunning = true;
    const LivenessToken alive = m_mounted.token();
    QPointer<QuizV2CatalogScreen> self(this);
    spawnGuarded([action = std::move(action), alive, self]() -> QCoro::Task<void> {
        // The flag clears only while the screen lives. done runs both on a normal end and on an
        // exception, which is then rethrown to spawnGuarded.
        const auto done = [&alive, &self] {
            if (alive && self)
                self->m_actionRunning = false;
        };
        try {
            auto run = action();
            co_await std::move(run);
        } catch (...) {
            done();
            throw;
        }
        done();
    });
}

void QuizV2CatalogScreen::open(const QuizV2CatalogItem &item)
{
    const std::shared_ptr<QuizV2Controller> controller = m_controller;
    const LivenessToken alive = m_mounted.token();
    QPointer<QuizV2CatalogScreen> self(this);
    runCardAction([controller, alive, self, item]() -> QCoro::Task<void> {
        // openQuiz names the destination. For stay the learner remains here and the failure it
        // recorded shows as a snack bar.
        const QuizV2Destination destination = co_await controller->openQuiz(item);
        if (!alive || !self)
            co_return;
        switch (destination) {
        case QuizV2Destination::play: self->push(QStringLiteral("/game/quiz-v2/play")); break;
        case QuizV2Destination::results: self->push(QStringLiteral("/game/quiz-v2/results")); break;
        case QuizV2Destination::stay: self->showError(); break;
        }
    });
}

void QuizV2CatalogScreen::seeResult(const QuizV2CatalogItem &item)
{
    // A card without an attempt has no result to show.
    if (!item.attemptId)
        return;
    const std::shared_ptr<QuizV2Controller> controller = m_controller;
    const LivenessToken alive = m_mounted.token();
    QPointer<QuizV2CatalogScreen> self(this);
    const qint64 attemptId = *item.attemptId;
    runCardAction([controller, alive, self, attemptId]() -> QCoro::Task<void> {
        // On success the results route opens; otherwise the controller's error is shown.
        const bool held = co_await controller->showResult(attemptId);
        if (!alive || !self)
            co_return;
        if (held)
            self->push(QStringLiteral("/game/quiz-v2/results"));
        else
            self->showError();
    });
}

void QuizV2CatalogScreen::openLeaderboard(const QuizV2CatalogItem &item)
{
    // The learner's own quiz level, not the competition's category; "beginner" without one.
    std::optional<QString> ageRange;
    // valueOrPrevious gives the last known user; both the optional and the user it holds must be
    // set before the age range is read.
    if (const auto user = m_container.read(localUserProvider).valueOrPrevious(); user && *user)
        ageRange = (*user)->ageRange;
    const QString level = AgeCategoryMapper::toQuizLevel(ageRange).value_or(QStringLiteral("beginner"));
    showQuizV2Leaderboard(this, m_controller, level, item);
}

void QuizV2CatalogScreen::push(const QString &route) { m_container.read(routerProvider)->push(route); }

// Only the wrap's children that are catalogue cards, in wrap order; the list is empty when no
// cards body exists.
QList<QuizV2CatalogCard *> QuizV2CatalogScreen::cards() const
{
    QList<QuizV2CatalogCard *> out;
    if (m_wrap)
        for (QWidget *item : m_wrap->items())
            if (auto *card = qobject_cast<QuizV2CatalogCard *>(item))
                out << card;
    return out;
}

void QuizV2CatalogScreen::placeChildren()
{
    layoutGrid();
}

bool QuizV2CatalogScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the current scroll's viewport matter; the event still goes on to the base
    // class.
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutGrid();
    return ScaledWidget::eventFilter(watched, event);
}

// Fills the whole screen with the page colour behind the header and the body.
void QuizV2CatalogScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QuizV2Palette::pageBackground());
}
