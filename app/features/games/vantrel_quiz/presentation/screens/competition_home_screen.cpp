/*
 * Lays out the weekly quiz home page as a scroll area holding a centred column with the rules and
 * the status card, under a header stacked over the scroll area. refresh() shows a spinner until
 * the controller is initialised. After that it redraws the card only when the card model changes
 * or the spinner is up. A one-second timer counts down to the next window while the quiz is
 * locked, and runs refreshAccess once that time has passed. Resuming the app and regaining
 * connectivity can also start refreshAccess. Async callbacks check the mounted liveness token
 * before touching the screen.
 */
#include "app/features/games/vantrel_quiz/presentation/screens/competition_home_screen.h"

#include "app/shared/widgets/layout/page_scroll.h"

#include "app/core/network/network_info.h"
#include "app/core/theme/app_theme.h"
#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/wall_clock.h"
#include "app/features/games/vantrel_quiz/presentation/controllers/competition_controller.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_rules_scroll.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_status_card.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/vantrel_quiz_header_delegate.h"
#include "app/platform/timer_factory.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/modals/context_extensions.h"

#include <QPainter>
#include <QScrollArea>

CompetitionHomeScreen::CompetitionHomeScreen(Dependencies deps, QWidget *parent)
    : ScaledWidget(parent), m_deps(std::move(deps)), m_scroll(new QScrollArea(this)),
      m_column(new ScaledBox(QBoxLayout::TopToBottom))
{
    setObjectName(QStringLiteral("competitionHomeScreen"));
    const bool tablet = ResponsiveLayout::isTablet(this);
    auto *holder = new ScaledBox(QBoxLayout::LeftToRight);
    holder->setAutoFillBackground(false);
    // Stretch factors of 1, 100 and 1 give the column nearly all the width. On a tablet the
    // column's maximum width leaves the rest to the stretches, which centres it.
    holder->box()->addStretch(1);
    holder->box()->addWidget(m_column, 100);
    holder->box()->addStretch(1);
    m_scroll->setWidget(holder);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    setUpPageScroll(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);
    // A tablet caps the column at 700 design pixels, while a phone lets it fill the width.
    m_column->setMaximumWidth(tablet ? px(700) : QWIDGETSIZE_MAX);
    m_column->box()->setDesignMargins(16, 0, 16, 32);
    // The top spacing leaves room for the expanded header, which lies over the scroll area and not
    // inside the column, plus 16 more.
    m_column->box()->addDesignSpacing(VantrelQuizHeaderDelegate::kExpanded.of(tablet) + 16);
    m_rules = new QuizRulesScroll(tablet);
    m_column->box()->addWidget(m_rules);
    m_column->box()->addDesignSpacing(tablet ? 32 : 24);
    // The card's start button calls start(), which checks connectivity before starting the quiz.
    m_card = new QuizStatusCard(tablet, [this] { start(); });
    m_column->box()->addWidget(m_card);
    // Room below the card so the page can always scroll the header shut.
    m_column->box()->addDesignSpacing(VantrelQuizHeaderDelegate::kExpanded.of(tablet));
    m_column->box()->addStretch(1);

    m_header = new VantrelQuizHeaderDelegate(m_deps.controller->state().category, 0, tablet, m_deps.navigation,
                                             m_deps.openHistory, this);
    m_header->setObjectName(QStringLiteral("vantrelQuizHeader"));
    // Stacked over the page it heads, it is still read before it.
    KitAccessibility::readFirst(m_header);
    m_header->attachTo(m_scroll);
    connect(m_header, &GameSliverHeaderDelegate::extentChanged, this, [this] { placeHeader(); });

    // The timer fires every kTick. The destructor stops it before the screen goes.
    m_tick = m_deps.timers->createTimer();
    connect(m_tick.get(), &AppTimer::timeout, this, [this] { onTick(); });
    m_tick->start(kTick);
    m_deps.lifecycle->addObserver(this);
    // The first report is the status at subscription: the access check already covers it.
    auto first = std::make_shared<bool>(true);
    const LivenessToken alive = m_mounted.token();
    m_connectivity = m_deps.networkInfo->onConnectivityChanged().listen([this, first, alive](const bool &up) {
        // std::exchange reads and clears the flag in one step, so only the first report is
        // skipped. Reports of going offline, and any report after the screen is destroyed, are
        // also ignored.
        if (std::exchange(*first, false) || !up || !alive)
            return;
        const QuizState &s = m_deps.controller->state();
        // Access is checked again only when no next window is known or the controller is waiting
        // on an offline result.
        if (!s.nextWindowOpen || s.phase == QuizPhase::offlinePending)
            spawnGuarded(m_deps.controller->refreshAccess());
    });
    // If the controller is already initialised, the spinner is dropped at once. Otherwise the
    // initialized signal drops it and redraws.
    if (m_deps.controller->isInitialized()) {
        m_initialising = false;
    } else {
        connect(m_deps.controller.get(), &CompetitionController::initialized, this, [this] {
            m_initialising = false;
            refresh();
        });
    }
    // On the first refresh, the spinner shows if the controller is still initialising.
    refresh();
}

CompetitionHomeScreen::~CompetitionHomeScreen()
{
    if (m_tick)
        m_tick->stop();
    // Removing the observer keeps lifecycle callbacks from reaching a destroyed screen.
    m_deps.lifecycle->removeObserver(this);
}

void CompetitionHomeScreen::refresh()
{
    if (m_initialising) {
        // showSpinner is called only once per spinning period.
        if (!m_card->isSpinning())
            m_card->showSpinner();
        return;
    }
    const QuizStatusCardModel model = quizStatusCardModel(m_deps.controller->state(), m_remaining);
    // A card that is spinning always gets the model. Otherwise it is redrawn only when the model
    // differs from the one it shows.
    if (m_card->isSpinning() || !(model == m_card->model()))
        m_card->showModel(model);
}

void CompetitionHomeScreen::didChangeAppLifecycleState(AppLifecycleState state)
{
    if (state == AppLifecycleState::resumed)
        spawnGuarded(m_deps.controller->refreshAccess());
}

void CompetitionHomeScreen::onTick()
{
    const QuizState &s = m_deps.controller->state();
    // The countdown runs only while the phase is locked and a next opening time is known.
    if (s.phase != QuizPhase::locked || !s.nextWindowOpen)
        return;
    // The value is negative once the opening time has passed. For example, at 10:00:00 with the
    // window opening at 10:00:05, left is 5000 ms.
    const std::chrono::milliseconds left(m_deps.wallClock->now().msecsTo(*s.nextWindowOpen));
    if (left.count() >= 0) {
        m_remaining = left;
        refresh();
        return;
    }
    // The timer keeps firing every second, so this flag lets only one access check run at a time.
    if (m_refreshing)
        return;
    m_refreshing = true;
    // The spinner shows during the check and the countdown reads 0.
    m_initialising = true;
    m_remaining = std::chrono::milliseconds(0);
    refresh();
    const auto controller = m_deps.controller;
    const LivenessToken alive = m_mounted.token();
    // The coroutine holds the controller by shared_ptr, so the check completes even if the screen
    // goes. The alive token then keeps it from touching the screen's fields.
    spawnGuarded([this, controller, alive]() -> QCoro::Task<void> {
        auto check = controller->refreshAccess();
        co_await std::move(check);
        if (!alive)
            co_return;
        m_refreshing = false;
        m_initialising = false;
        refresh();
    });
}

void CompetitionHomeScreen::start()
{
    // The network and the controller are copied, and the widget is held by QPointer, because the
    // coroutine can outlive this screen.
    const auto network = m_deps.networkInfo;
    const auto controller = m_deps.controller;
    const LivenessToken alive = m_mounted.token();
    QPointer<CompetitionHomeScreen> self(this);
    spawnGuarded([network, controller, alive, self]() -> QCoro::Task<void> {
        auto check = network->isConnected();
        const bool up = co_await std::move(check);
        if (!alive || !self)
            co_return;
        // When there is no connection, a snack bar reports it and no start is attempted.
        if (!up) {
            ContextExtensions::showErrorSnackBar(self,
                                                 QStringLiteral("No internet connection. Please check your network and try again."));
            co_return;
        }
        // The start runs detached. The flow screen reacts to the phase change it causes.
        spawnGuarded(controller->startQuiz());
    });
}

void CompetitionHomeScreen::placeHeader()
{
    // m_header is null until the constructor creates it, and placeChildren can run before then.
    if (!m_header)
        return;
    // The header's height follows its current extent converted with px. raise keeps it above the
    // scroll area.
    m_header->setGeometry(0, 0, width(), px(m_header->extent()));
    m_header->raise();
}

void CompetitionHomeScreen::placeChildren()
{
    m_scroll->setGeometry(rect());
    placeHeader();
}

void CompetitionHomeScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The holder and the viewport do not fill their backgrounds, so this fill shows behind the
    // whole page.
    p.fillRect(rect(), theme().scaffoldBackgroundColor);
}
