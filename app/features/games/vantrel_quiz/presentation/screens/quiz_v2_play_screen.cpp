/*
 * Runs one quiz attempt held by the shared controller, showing the top bar, a time-up banner and
 * the current question in a centred column, or a page with a way back to the catalogue when there
 * is no attempt. Each stateChanged signal calls render. An attempt with a deadline gets a
 * one-second timer; reaching zero, or the backend flagging the time as up, calls onTimeExpired,
 * which finishes the attempt and shows the banner. The learner's submit and the time-up path both
 * go through finish. Every exit, to the results or to the catalogue, passes startLeaving, so it
 * happens once, stops the tick and closes this page's dialog.
 */
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_v2_play_screen.h"

#include "app/shared/widgets/layout/page_scroll.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/provider_container.h"
#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"
#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/json_fields.h"
#include "app/core/utils/wall_clock.h"
#include "app/features/games/vantrel_quiz/presentation/controllers/quiz_v2_controller.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_top_bar.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_palette.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_question_view.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_submit_dialog.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_time_up_banner.h"
#include "app/platform/timer_factory.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/images/network_image_loader.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr std::chrono::seconds playScreenTick{1};
const QString kPlayScreenCatalog = QStringLiteral("/game/quiz-v2");
const QString kPlayScreenResults = QStringLiteral("/game/quiz-v2/results");
// With this error code a failed time-up finish leaves for the catalogue instead of offering a
// retry.
const QString kPlayScreenAlreadySubmitted = QStringLiteral("QUIZ_ALREADY_SUBMITTED");

} // namespace

QuizV2PlayScreen::QuizV2PlayScreen(ProviderContainer &container, QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_controller(container.read(quizV2ControllerProvider)),
      m_timers(container.read(timerFactoryProvider)), m_clock(container.read(wallClockProvider)),
      m_pictures(container.read(networkImageLoaderProvider))
{
    setObjectName(QStringLiteral("quizV2PlayScreen"));
    const bool tablet = ResponsiveLayout::isTablet(this);

    // m_play and m_noAttempt are both direct children that placeChildren sizes to the whole
    // screen; render shows one at a time.
    m_play = new QWidget(this);
    auto *outer = new QHBoxLayout(m_play);
    outer->setContentsMargins(0, 0, 0, 0);
    m_column = new QWidget;
    outer->addStretch(1);
    // A stretch factor of 100 against 1 on each side, with the maximum width set in arrange, keeps
    // the column centred on wide screens.
    outer->addWidget(m_column, 100);
    outer->addStretch(1);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_barHolder = new ScaledBox(QBoxLayout::TopToBottom);
    m_barHolder->setAutoFillBackground(false);
    m_topBar = new QuizTopBar(QuizTopBarValues{}, tablet);
    m_barHolder->box()->addWidget(m_topBar);
    column->addWidget(m_barHolder);

    m_bannerHolder = new ScaledBox(QBoxLayout::TopToBottom);
    m_bannerHolder->setAutoFillBackground(false);
    m_bannerHolder->hide();
    column->addWidget(m_bannerHolder);

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    setUpPageScroll(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_questionHolder = new ScaledBox(QBoxLayout::TopToBottom);
    m_questionHolder->setAutoFillBackground(false);
    QPointer<QuizV2PlayScreen> self(this);
    const std::shared_ptr<QuizV2Controller> controller = m_controller;
    QuizV2QuestionView::Actions actions;
    actions.onSelect = [controller](qint64 answer) { controller->selectAnswer(answer); };
    actions.onPrevious = [controller] { controller->goToQuestion(controller->state().currentQuestionIndex - 1); };
    actions.onNext = [self, controller] {
        if (!self)
            return;
        const QuizV2State &s = controller->state();
        // On the last question Next asks to submit instead of moving on: with 5 questions, index 4
        // gives 4 + 1 >= 5.
        if (s.activeAttempt && s.currentQuestionIndex + 1 >= s.activeAttempt->questions.size())
            self->requestSubmit();
        else
            controller->goToQuestion(s.currentQuestionIndex + 1);
    };
    m_question = new QuizV2QuestionView(std::move(actions), m_pictures);
    m_questionHolder->box()->addStretch(1);
    m_questionHolder->box()->addWidget(m_question);
    m_questionHolder->box()->addStretch(1);
    m_scroll->setWidget(m_questionHolder);
    column->addWidget(m_scroll, 1);

    m_noAttempt = buildNoAttemptPage();
    m_noAttempt->setParent(this);

    connect(m_controller.get(), &NotifierBase::stateChanged, this, [this] { render(); });
    // The attempt this page opened with; render uses it to tell its own finished attempt apart
    // from having no attempt at all.
    if (m_controller->state().activeAttempt)
        m_playedAttempt = m_controller->state().activeAttempt->attemptId;
    render();
    arrange();

    // An attempt without a deadline gets no timer, so only the backend's isTimeUp flag starts the
    // time-up finish.
    if (m_controller->state().deadline()) {
        m_tick = m_timers->createTimer();
        connect(m_tick.get(), &AppTimer::timeout, this, [this] { tick(); });
        m_tick->start(playScreenTick);
        // One tick right after the first frame, so the clock shows the time left at once.
        m_timers->singleShot(std::chrono::milliseconds(0), this, [self] {
            if (self)
                self->tick();
        });
    }
}

QuizV2PlayScreen::~QuizV2PlayScreen()
{
    stopTick();
    // Removes this page's confirmation only if it is still the open modal.
    closeDialog();
}

bool QuizV2PlayScreen::isTicking() const { return m_tick && m_tick->isActive(); }

bool QuizV2PlayScreen::showsNoAttempt() const { return !m_noAttempt->isHidden(); }

QWidget *QuizV2PlayScreen::buildNoAttemptPage()
{
    auto *page = new ScaledBox(QBoxLayout::TopToBottom);
    page->setObjectName(QStringLiteral("quizV2NoAttempt"));
    page->setAutoFillBackground(false);
    page->box()->setDesignMargins(24);
    page->box()->addStretch(1);
    auto *text = new AppText(QStringLiteral("No active quiz attempt found."), AppTextVariant::titleMedium);
    text->setTextAlign(Qt::AlignHCenter);
    page->box()->addWidget(text);
    page->box()->addDesignSpacing(16);
    auto *label = new AppText(QStringLiteral("Return to Catalog"), AppTextVariant::titleMedium);
    label->setFontWeight(700);
    label->setColor(AppColors::white());
    label->setTextAlign(Qt::AlignHCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_return = new AppPressedContainer(label, QuizV2Palette::schoolBlue());
    m_return->setObjectName(QStringLiteral("quizV2ReturnToCatalog"));
    m_return->setAccessibleName(QStringLiteral("Return to Catalog"));
    m_return->setShadowColor(QuizV2Palette::startEdge());
    m_return->setPadding(QMarginsF(24, 14, 24, 14));
    QPointer<QuizV2PlayScreen> self(this);
    m_return->setOnTap([self] {
        if (self)
            self->leaveToCatalog();
    });
    page->box()->addWidget(m_return, 0, Qt::AlignHCenter);
    page->box()->addStretch(1);
    page->hide();
    return page;
}

void QuizV2PlayScreen::render()
{
    const QuizV2State &s = m_controller->state();
    if (!s.activeAttempt) {
        // The attempt of this page has its result: the results page replaces this one next.
        if (m_leaving || (m_playedAttempt && s.lastResult && s.lastResult->attemptId == *m_playedAttempt))
            return;
        // Otherwise the attempt is gone: the dialog closes, the tick stops and the no-attempt page
        // covers the play view.
        closeDialog();
        stopTick();
        m_play->hide();
        m_noAttempt->show();
        m_noAttempt->raise();
        return;
    }
    m_noAttempt->hide();
    m_play->show();
    const QuizV2StartResponse &attempt = *s.activeAttempt;
    const int count = int(attempt.questions.size());
    // The index is clamped into the question list: index 7 with 5 questions shows question 5. With
    // no questions the question view keeps its last inputs.
    const qint64 index = std::clamp<qint64>(s.currentQuestionIndex, 0, std::max(0, count - 1));
    // The clock turns urgent under 60 seconds; question 3 of 10 gives a progress of 0.3.
    m_topBar->setValues(QuizTopBarValues{int(index) + 1, count, m_remaining, m_remaining < 60,
                                         count > 0 ? double(index + 1) / count : 0.0});
    if (count > 0) {
        QuizV2QuestionView::Inputs inputs;
        inputs.index = index;
        inputs.question = attempt.questions.at(index);
        if (s.userAnswers.contains(index))
            inputs.selected = s.userAnswers.value(index);
        inputs.isLast = index + 1 == count;
        inputs.isSubmitting = s.isSubmittingFinish;
        inputs.hasPrevious = index > 0;
        m_question->setInputs(inputs);
    }
    renderBanner();
    // The backend said the time is over: submit now, whatever the local clock says.
    const bool timeUp = s.isTimeUp;
    // Only the change to time-up acts; m_sawTimeUp keeps later renders with the flag still set
    // from calling onTimeExpired again.
    if (timeUp && !m_sawTimeUp) {
        m_sawTimeUp = true;
        onTimeExpired();
        return;
    }
    m_sawTimeUp = timeUp;
}

void QuizV2PlayScreen::renderBanner()
{
    // The banner shows while a time-up finish runs or after one has failed. It is built once and
    // then only switched between those two looks, and its retry calls onTimeExpired.
    const bool shown = m_finishing || m_finishFailed;
    if (!shown) {
        m_bannerHolder->hide();
        return;
    }
    if (!m_banner) {
        QPointer<QuizV2PlayScreen> self(this);
        m_banner = new QuizV2TimeUpBanner(m_finishFailed, [self] {
            if (self)
                self->onTimeExpired();
        });
        m_bannerHolder->box()->addWidget(m_banner);
        arrange();
    }
    m_banner->setFailed(m_finishFailed);
    m_bannerHolder->show();
}

void QuizV2PlayScreen::tick()
{
    const std::optional<QDateTime> deadline = m_controller->state().deadline();
    if (!deadline)
        return;
    // Whole seconds, truncated towards zero: with less than one whole second left the time is up.
    const qint64 left = m_clock->now().msecsTo(*deadline) / 1000;
    // Example: 59 999 ms left gives 59 and 999 ms gives 0, so the time is up. A past deadline
    // gives a negative value, shown as 0. clampedInt narrows the qint64 value to an int.
    m_remaining = std::max(0, json_fields::clampedInt(left));
    render();
    if (left <= 0)
        onTimeExpired();
}

void QuizV2PlayScreen::stopTick()
{
    if (m_tick)
        m_tick->stop();
}

void QuizV2PlayScreen::onTimeExpired()
{
    // The tick and a render with isTimeUp can both land here; m_finishing lets only one finish run
    // at a time.
    if (m_finishing)
        return;
    stopTick();
    m_finishing = true;
    m_finishFailed = false;
    renderBanner();
    finish([](QuizV2PlayScreen &screen) {
        // The learner's own submit is still finishing: its end decides.
        if (!screen.m_controller->state().isSubmittingFinish)
            screen.onFinishFailedAfterTimeUp();
    });
}

void QuizV2PlayScreen::onFinishFailedAfterTimeUp()
{
    // The attempt is already submitted, so there is nothing to retry and the page leaves.
    if (m_controller->state().errorCode == kPlayScreenAlreadySubmitted) {
        leaveToCatalog();
        return;
    }
    m_finishing = false;
    m_finishFailed = true;
    renderBanner();
}

void QuizV2PlayScreen::requestSubmit()
{
    if (m_finishFailed) {
        onTimeExpired(); // a retry of the failed time-up finish, under the same key
        return;
    }
    // No dialog while a finish runs or without an attempt.
    if (m_controller->state().isSubmittingFinish || !m_controller->state().activeAttempt)
        return;
    QPointer<QuizV2PlayScreen> self(this);
    // m_dialog is kept so closeDialog can remove exactly this confirmation.
    m_dialog = QuizV2SubmitDialog::show(this, [self] {
        if (self)
            self->submit();
    });
}

void QuizV2PlayScreen::submit()
{
    finish([](QuizV2PlayScreen &screen) {
        // The time ran out while this finish ran: the time-up step waited for it and shows its failure.
        // Otherwise the learner stays on the question; the failure is in the controller's state.
        if (screen.m_finishing && !screen.m_controller->state().isSubmittingFinish)
            screen.onFinishFailedAfterTimeUp();
    });
}

// Calls the controller's finishQuiz. A response opens the results and an empty one runs onFailure
// on the screen. Nothing runs if the screen went away meanwhile.
void QuizV2PlayScreen::finish(std::function<void(QuizV2PlayScreen &)> onFailure)
{
    const std::shared_ptr<QuizV2Controller> controller = m_controller;
    const LivenessToken alive = m_mounted.token();
    QPointer<QuizV2PlayScreen> self(this);
    spawnGuarded([controller, alive, self, onFailure = std::move(onFailure)]() -> QCoro::Task<void> {
        auto finishing = controller->finishQuiz();
        const std::optional<QuizV2FinishResponse> result = co_await std::move(finishing);
        if (!alive || !self)
            co_return;
        if (result)
            self->showResults();
        else
            onFailure(*self);
    });
}

// Returns false once leaving has started, so the results exit and the catalogue exit cannot both
// navigate.
bool QuizV2PlayScreen::startLeaving()
{
    if (m_leaving)
        return false;
    m_leaving = true;
    stopTick();
    closeDialog();
    return true;
}

void QuizV2PlayScreen::showResults()
{
    if (!startLeaving())
        return;
    const std::shared_ptr<AppRouter> router = m_container.read(routerProvider);
    Navigator *nav = router->navigator();
    Route *mine = nav ? nav->routeOf(this) : nullptr;
    // This page is on top, so the results replace it in one step.
    if (mine && nav->topRoute() == mine) {
        router->pushReplacement(kPlayScreenResults);
        return;
    }
    // Something stands over this page: the results go on top, and this page leaves by its own handle.
    router->push(kPlayScreenResults);
    if (mine)
        nav->removeRoute(mine);
}

void QuizV2PlayScreen::leaveToCatalog()
{
    if (!startLeaving())
        return;
    const std::shared_ptr<AppRouter> router = m_container.read(routerProvider);
    Navigator *nav = router->navigator();
    Route *mine = nav ? nav->routeOf(this) : nullptr;
    const QList<Route *> routes = nav ? nav->routes() : QList<Route *>{};
    const qsizetype at = mine ? routes.indexOf(mine) : -1;
    // When the route just below is the catalogue, removing this route reveals it; otherwise the
    // router goes to the catalogue path.
    if (at > 0) {
        const std::optional<RouteMatch> below = router->matchOf(routes.at(at - 1));
        if (below && below->path == kPlayScreenCatalog) {
            nav->removeRoute(mine);
            return;
        }
    }
    router->go(kPlayScreenCatalog);
}

void QuizV2PlayScreen::closeDialog()
{
    // Only this page's own confirmation: another modal shown meanwhile stays.
    OverlayModal *modal = ContextExtensions::currentModal();
    if (m_dialog && modal && modal->isAncestorOf(m_dialog))
        ContextExtensions::removeModal();
    m_dialog.clear();
}

void QuizV2PlayScreen::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
    // The pop hook is set once, on the first show that finds this page's route.
    if (m_hooked)
        return;
    Navigator *nav = Navigator::of(this);
    Route *route = nav ? nav->routeOf(this) : nullptr;
    if (!route)
        return;
    m_hooked = true;
    QPointer<QuizV2PlayScreen> self(this);
    // A back request never leaves a running attempt: it asks to submit (or retries a failed time-up finish).
    route->setOnPopAttempt([self]() {
        // Returning true lets the pop go ahead: when the screen is gone, when there is no attempt,
        // or while the page is already leaving.
        if (!self || !self->m_controller->state().activeAttempt || self->m_leaving)
            return true;
        self->requestSubmit();
        return false;
    });
}

void QuizV2PlayScreen::arrange()
{
    const bool tablet = ResponsiveLayout::isTablet(this);
    // Question and answers sit side by side only on a tablet held in landscape.
    const bool sideBySide = tablet && width() > height();
    m_column->setMaximumWidth(px(1100));
    m_topBar->setTablet(tablet);
    m_barHolder->box()->setDesignMargins(tablet ? 40 : 20, 16, tablet ? 40 : 20, 0);
    m_bannerHolder->box()->setDesignMargins(tablet ? 40 : 20, 12, tablet ? 40 : 20, 0);
    const double inset = tablet ? 40 : 20;
    m_questionHolder->box()->setDesignMargins(inset, inset, inset, inset);
    m_question->setArrangement(tablet, sideBySide);
}

void QuizV2PlayScreen::placeChildren()
{
    // Both pages cover the whole screen; arrange then updates the margins and layout for the
    // current size.
    m_play->setGeometry(rect());
    m_noAttempt->setGeometry(rect());
    arrange();
}

void QuizV2PlayScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Fills the screen with the theme's scaffold colour behind both pages.
    p.fillRect(rect(), theme().scaffoldBackgroundColor);
}
