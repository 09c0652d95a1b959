/*
 * Hosts one live speed race and redraws it from the race controller's state. The constructor
 * subscribes to the controller and to the session user id, builds the race page, and schedules
 * initializeMatch for after the first frame. Each stateChanged runs render, which chooses between
 * the start-failure view, the results summary and the race page, creating or deleting the overlays
 * to match. SpeedRaceRaceBody places the question, answers and buttons inside the page, and
 * placeColumn stacks the page's parts around the open hint panel. Leaving goes through
 * resetAndLeave, leave and the pop hook that attachToRoute installs.
 */
#include "app/features/games/maths_challenge/presentation/screens/speed_race_screen.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/provider_container.h"
#include "app/core/providers/session_providers.h"
#include "app/core/utils/guarded_zone.h"
#include "app/features/games/maths_challenge/presentation/controllers/race_game_controller.h"
#include "app/features/games/maths_challenge/presentation/providers/race_game_providers.h"
#include "app/features/games/maths_challenge/presentation/screens/speed_race_results_screen.h"
#include "app/features/games/maths_challenge/presentation/widgets/clear_scroll_area.h"
#include "app/features/games/maths_challenge/presentation/widgets/hint_system_card.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_answer_grid.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_forfeit_dialog.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_question_display.h"
#include "app/features/games/maths_challenge/presentation/widgets/race_connection_strip.h"
#include "app/features/games/maths_challenge/presentation/widgets/race_track_widget.h"
#include "app/features/games/maths_challenge/presentation/widgets/speed_race_action_buttons.h"
#include "app/features/games/maths_challenge/presentation/widgets/speed_race_app_bar.h"
#include "app/features/games/maths_challenge/presentation/widgets/speed_race_breather_overlay.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/game/countdown_layer.h"
#include "app/shared/widgets/game/floating_emoji_gesture_widget.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/widget_disposal.h"
#include "app/shared/widgets/multiplayer/leave_lost_match.h"
#include "app/shared/widgets/multiplayer/match_start_failed_view.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/painting/painted_widget.h"

#include <QPainter>
#include <QScrollArea>

#include <optional>

namespace {

// The single emoji shown by both wave bubbles.
const QString kSpeedRaceWave = QStringLiteral("\U0001F44B");

} // namespace

// The question, the answers and the two buttons: stacked and spread evenly over the height, or, on a wide
// window, the question above the buttons on the left half and the answers centred on the right half.
class SpeedRaceRaceBody : public ScaledWidget {
public:
    // The screen creates the grid and buttons without a parent; the body adopts them here and so
    // owns them.
    SpeedRaceRaceBody(MathsAnswerGrid *grid, SpeedRaceActionButtons *buttons, QWidget *parent)
        : ScaledWidget(parent), m_grid(grid), m_buttons(buttons)
    {
        m_grid->setParent(this);
        m_buttons->setParent(this);
    }
    MathsQuestionDisplay *display() const { return m_display; }
    // A new problem's text gets a new question view (it enters afresh); none when it is empty.
    void setQuestion(const QString &problemKey, const QString &text)
    {
        // Keeping the current view when both the key and the text match stops its entry from
        // replaying on every render. A change to either one replaces the view.
        if (m_display && m_displayKey == problemKey && m_display->questionText() == text)
            return;
        delete m_display;
        m_displayKey = problemKey;
        m_display = new MathsQuestionDisplay(text, m_motion, this);
        m_display->setObjectName(QStringLiteral("raceQuestion"));
        // Made after the answers, the question is still read before them.
        KitAccessibility::readFirst(m_display);
        // The new view takes the visibility last set by setShown, which may have been called
        // before any question view existed.
        m_display->setVisible(m_showQuestion);
        placeChildren();
    }
    void setMotion(MotionClock motion) { m_motion = std::move(motion); }
    // The answers follow the question flag, and the buttons have their own flag. renderRace uses
    // this to keep the question and answers visible during feedback while the buttons are hidden.
    void setShown(bool question, bool buttons)
    {
        m_showQuestion = question;
        if (m_display)
            m_display->setVisible(question);
        m_grid->setVisible(question);
        m_buttons->setVisible(buttons);
    }
    // Wide only on a tablet whose top-level window is landscape; a widget without a window is
    // never wide.
    bool wide() const
    {
        const QWidget *w = window();
        return ResponsiveLayout::isTablet(this) && w && w->width() > w->height();
    }
    // The wide layout's left column keeps `foot` free at its bottom (the open hint panel lies there).
    void setLeftFoot(int foot)
    {
        if (m_leftFoot == foot)
            return;
        m_leftFoot = foot;
        placeChildren();
    }
    // placeColumn never makes the body shorter than this, so the scroll area scrolls instead of
    // squeezing the content. The wide case takes the taller of the two columns, with the left one
    // including its foot. The narrow case adds up all three parts plus the side margins.
    int minimumHeightFor(int width) const
    {
        const int buttons = m_buttons->sizeHint().height();
        const int question = m_display ? m_display->minimumSizeHint().height() : 0;
        if (wide())
            return qMax(m_grid->heightForWidth(width / 2), question + buttons + m_leftFoot) + px(32);
        return question + m_grid->heightForWidth(qMax(1, width - px(48))) + buttons + px(48);
    }
    // The wide layout's column width.
    int halfWidth() const { return (width() - px(24)) / 2; }
    void placeChildren() override
    {
        const int w = width();
        const int h = height();
        const int buttonsH = m_buttons->sizeHint().height();
        // Run before placing, so the reading order matches whichever layout is about to be used.
        readInDrawnOrder(wide());
        if (wide()) {
            const int half = halfWidth();
            const int leftH = qMax(0, h - m_leftFoot);
            // The question shrinks to whatever the left column has left after the buttons; the
            // buttons always keep their full height.
            const int questionH = m_display ? qMin(m_display->sizeHint().height(), qMax(0, leftH - buttonsH)) : 0;
            // The free space is split into thirds: above the question, between the question and
            // the buttons, and below them. For leftH 600, questionH 200 and buttons 100, free is
            // 300: the question starts at 100 and the buttons at 400.
            const int free = qMax(0, leftH - questionH - buttonsH);
            if (m_display)
                m_display->setGeometry(0, free / 3, half, questionH);
            m_buttons->setGeometry(0, free / 3 + questionH + free / 3, half, buttonsH);
            // The answers are capped at the full height and centred vertically in the right half.
            const int gridH = qMin(h, m_grid->heightForWidth(half));
            m_grid->setGeometry(w - half, (h - gridH) / 2, half, gridH);
            return;
        }
        const int margin = px(24);
        const int gridW = qMax(1, w - 2 * margin);
        const int gridH = m_grid->heightForWidth(gridW);
        const int questionH = m_display ? qMax(0, qMin(m_display->sizeHint().height(), h - gridH - buttonsH)) : 0;
        // Four equal gaps: above the question, between the question and the answers, between the
        // answers and the buttons, and at the bottom. For h 800, question 150, grid 400 and
        // buttons 90, each gap is 40.
        const int gap = qMax(0, h - questionH - gridH - buttonsH) / 4;
        if (m_display)
            m_display->setGeometry(0, gap, w, questionH);
        m_grid->setGeometry(margin, 2 * gap + questionH, gridW, gridH);
        m_buttons->setGeometry(margin, 3 * gap + questionH + gridH, gridW, buttonsH);
    }

private:
    MathsAnswerGrid *m_grid;
    SpeedRaceActionButtons *m_buttons;
    // A QPointer, so a deleted view reads as null and the next setQuestion builds a fresh one.
    QPointer<MathsQuestionDisplay> m_display;
    QString m_displayKey;
    MotionClock m_motion;
    bool m_showQuestion = false;
    int m_leftFoot = 0;
    // Empty at first, so the first layout always sets the order.
    std::optional<bool> m_readWide;

    // After the question (read first), the buttons under it on the left come before the answers on the right when
    // wide, and after the answers above them otherwise: the one read last is put last among the children. The two
    // never overlap, so their stacking shows nothing.
    void readInDrawnOrder(bool wide)
    {
        if (m_readWide == wide)
            return;
        m_readWide = wide;
        (wide ? static_cast<QWidget *>(m_grid) : m_buttons)->raise();
    }
};

SpeedRaceScreen::SpeedRaceScreen(ProviderContainer &container, std::optional<qint64> seed, QString matchId,
                                 std::optional<QString> opponentName, QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_seed(seed), m_matchId(std::move(matchId)),
      m_opponentName(std::move(opponentName))
{
    setObjectName(QStringLiteral("SpeedRaceScreen"));
    // Listening keeps the race alive while this screen shows it.
    m_keepAlive = container.listen<std::shared_ptr<RaceGameController>>(raceGameControllerProvider, [](const auto &) {});
    m_controller = container.read(raceGameControllerProvider);
    m_motion = MotionClock{container.read(appClockProvider), container.read(timerFactoryProvider)};
    // Callbacks capture a QPointer, so a late call after destruction does nothing.
    QPointer<SpeedRaceScreen> self(this);
    m_userIdSubscription = container.listen<std::optional<QString>>(sessionUserIdProvider, [self](const std::optional<QString> &id) {
        // A repeated id is ignored, so the summary is rebuilt only when the learner actually
        // changes.
        if (!self || self->m_userId == id)
            return;
        self->m_userId = id;
        // The results tell the outcome by the learner's id: made again for a new one.
        if (self->m_results) {
            // Deleting clears the m_results QPointer, so render(m_shown) takes its results branch
            // and rebuilds the summary with the new m_userId.
            delete self->m_results;
            self->render(self->m_shown);
        }
    });
    // The starting id is read directly; the listener above only updates it afterwards.
    m_userId = container.read(sessionUserIdProvider);

    m_page = PaintedWidget::filled(MathsPalette::white(), this);
    m_page->setObjectName(QStringLiteral("raceLayout"));
    m_column = new QWidget;
    m_scroll = makeClearScrollArea(m_column, false, m_page);
    m_ownStrip = new RaceConnectionStrip(RaceConnectionStrip::Kind::self, m_column);
    m_opponentStrip = new RaceConnectionStrip(RaceConnectionStrip::Kind::opponent, m_column);
    m_appBar = new SpeedRaceAppBar(m_motion, [this] { showForfeitDialog(); }, m_column);
    m_track = new RaceTrackWidget(m_column);
    // The answer grid and the action buttons send their events straight to the controller; the
    // screen changes only when the resulting state comes back.
    m_grid = new MathsAnswerGrid(m_motion, [this](const QString &option) { m_controller->submitAnswer(option); });
    m_grid->setObjectName(QStringLiteral("raceAnswerGrid"));
    m_buttons = new SpeedRaceActionButtons([this] { m_controller->useHint(); }, [this] { m_controller->sendWaveGesture(); });
    m_body = new SpeedRaceRaceBody(m_grid, m_buttons, m_column);
    m_body->setMotion(m_motion);

    m_breather = new SpeedRaceBreatherOverlay(m_motion, this);
    m_breather->hide();
    m_countdown = new CountdownLayer(this);
    m_countdown->setObjectName(QStringLiteral("raceCountdown"));
    m_countdown->hide();

    // Each state change redraws from the whole state. render compares it with m_shown to spot
    // transitions such as a newly lost connection.
    connect(m_controller.get(), &NotifierBase::stateChanged, this, [this] { render(m_controller->state()); });
    // The first render shows the controller's current state before the match is started.
    render(m_controller->state());

    // The race starts once the first frame is up; the screen does not wait for it.
    spawnGuardedLater(this, [controller = m_controller, matchId = m_matchId, seed = m_seed] {
        return controller->initializeMatch(matchId, seed);
    });
}

SpeedRaceScreen::~SpeedRaceScreen() = default;

bool SpeedRaceScreen::asksBeforeLeaving() const
{
    // A failed start never asks, and neither does any status other than countdown, playing and
    // breather, such as results.
    if (m_shown.startError)
        return false;
    const RaceStatus s = m_shown.status;
    return s == RaceStatus::countdown || s == RaceStatus::playing || s == RaceStatus::breather;
}

MathsQuestionDisplay *SpeedRaceScreen::questionDisplay() const { return m_body->display(); }

bool SpeedRaceScreen::isWide() const { return m_body->wide(); }

HintSystemCard *SpeedRaceScreen::hintCard() const { return m_hint; }
FloatingEmojiGestureWidget *SpeedRaceScreen::playerWave() const { return m_playerWave; }
FloatingEmojiGestureWidget *SpeedRaceScreen::opponentWave() const { return m_opponentWave; }
MatchStartFailedView *SpeedRaceScreen::startFailure() const { return m_failure; }
SpeedRaceResultsScreen *SpeedRaceScreen::results() const { return m_results; }

void SpeedRaceScreen::render(const RaceGameData &state)
{
    // This must be worked out before m_shown is overwritten. It makes leaveLostMatch run once per
    // loss, not on every later render.
    const bool connectionJustLost = state.connectionLostError && !m_shown.connectionLostError;
    m_shown = state;

    if (state.startError) {
        m_page->hide();
        m_breather->hide();
        m_countdown->hide();
        delete m_hint;
        delete m_results;
        // The failure view is replaced only when the error differs, so repeated renders of the
        // same failure keep it as it is.
        if (!m_failure || m_failure->error() != *state.startError) {
            delete m_failure;
            m_failure = new MatchStartFailedView(*state.startError, m_opponentName, [this] { resetAndLeave(); }, this);
            m_failure->setObjectName(QStringLiteral("raceStartFailure"));
            m_failure->setGeometry(rect());
            m_failure->show();
        }
    } else if (state.status == RaceStatus::results) {
        m_page->hide();
        m_breather->hide();
        m_countdown->hide();
        delete m_hint;
        delete m_failure;
        // A decided race may still learn its winner from the server: the summary is made again for new values.
        const bool changed = m_results && (m_resultsFor.roundWinners != state.roundWinners
                                           || m_resultsFor.matchWinnerId != state.matchWinnerId
                                           || m_resultsFor.opponentForfeited != state.opponentForfeited
                                           || m_resultsFor.playerForfeited != state.playerForfeited);
        if (changed)
            delete m_results;
        if (!m_results) {
            // Remembered so the next results render can tell whether the summary is out of date.
            m_resultsFor = state;
            m_results = new SpeedRaceResultsScreen(state, m_userId, ResponsiveLayout::isTablet(this),
                                                   [this] { resetAndLeave(); }, this);
            m_results->setGeometry(rect());
            m_results->show();
        }
    } else {
        // The failure view's button also calls resetAndLeave, so it too is discarded instead of
        // deleted.
        discardWidget(m_failure);
        // Reset comes from the results' own button: they go once its tap has returned.
        discardWidget(m_results);
        m_page->show();
        renderRace(state);
    }

    if (connectionJustLost) {
        QPointer<SpeedRaceScreen> self(this);
        // The callback goes through a QPointer, so a screen destroyed in the meantime is not sent
        // to the hub.
        leaveLostMatch(this, [self] {
            if (self)
                self->goToHub();
        });
    }
}

void SpeedRaceScreen::renderRace(const RaceGameData &state)
{
    m_ownStrip->setVisible(state.isReconnecting);
    m_opponentStrip->setVisible(state.isOpponentReconnecting);
    m_appBar->setRound(state.currentRound);
    m_appBar->setMatchTimer(state.matchTimer);
    m_track->setPositions(state.playerPosition, state.opponentPosition, state.opponentName);

    const bool playing = state.status == RaceStatus::playing;
    const bool answering = playing || state.status == RaceStatus::feedback;
    const std::optional<MathProblem> &problem = state.currentProblem;
    // With no problem, an empty key and empty text are passed.
    m_body->setQuestion(problem ? problem->id : QString(), problem ? problem->text : QString());
    // The fourth value is true only while playing with no answer picked yet; the fifth only during
    // feedback.
    m_grid->setData(MathsAnswerGrid::Data{problem ? problem->options : QStringList(), state.selectedAnswer,
                                          problem ? problem->correctAnswer : QString(),
                                          playing && !state.selectedAnswer.has_value(),
                                          state.status == RaceStatus::feedback});
    // The question and answers show while playing and during feedback; the buttons only while
    // playing.
    m_body->setShown(answering, playing);

    // The hint card exists only while playing with at least one hint level. For a new problem it
    // is rebuilt with that problem's hints; for the same problem only the count of hints used is
    // updated.
    if (playing && state.activeHintLevel > 0) {
        const QString problemId = problem ? problem->id : QString();
        if (m_hint && m_hintProblemId != problemId)
            delete m_hint;
        if (!m_hint) {
            m_hint = new HintSystemCard(problem ? problem->hints : QStringList(), state.activeHintLevel,
                                        [this] { m_controller->useHint(); }, false, m_motion, this);
            m_hint->setObjectName(QStringLiteral("raceHintCard"));
            m_hintProblemId = problemId;
            m_hint->show();
        } else {
            m_hint->setHintsUsed(state.activeHintLevel);
        }
    } else {
        delete m_hint;
    }
    // The hint card's reach decides where the body must stop, so layout runs after the card has
    // been created or removed.
    placeColumn();

    renderWaves(state);

    // The breather and the countdown each cover the whole screen and are shown only in their own
    // status.
    if (state.status == RaceStatus::breather) {
        m_breather->setGeometry(rect());
        m_breather->setBreather(state.roundWinners, state.breatherTimer);
        m_breather->show();
    } else {
        m_breather->hide();
    }
    if (state.status == RaceStatus::countdown) {
        m_countdown->setGeometry(rect());
        m_countdown->setValue(state.countdownTimer);
        m_countdown->show();
    } else {
        m_countdown->hide();
    }

    // Above the page, in order: hint card, wave bubbles, breather, countdown.
    if (m_hint)
        m_hint->raise();
    if (m_playerWave)
        m_playerWave->raise();
    if (m_opponentWave)
        m_opponentWave->raise();
    m_breather->raise();
    m_countdown->raise();
}

void SpeedRaceScreen::renderWaves(const RaceGameData &state)
{
    // A bubble lives as long as its gesture is present. It is created once and not restarted while
    // the gesture lasts, and it is deleted as soon as the gesture is gone.
    auto sync = [this](QPointer<FloatingEmojiGestureWidget> &bubble, bool present, Qt::Alignment corner, const char *name) {
        if (!present) {
            delete bubble;
            return;
        }
        if (bubble)
            return;
        bubble = new FloatingEmojiGestureWidget(kSpeedRaceWave, corner, this);
        bubble->setObjectName(QString::fromLatin1(name));
        bubble->setGeometry(rect());
        bubble->show();
    };
    sync(m_playerWave, state.playerGesture.has_value(), Qt::AlignLeft | Qt::AlignBottom, "racePlayerWave");
    sync(m_opponentWave, state.opponentGesture.has_value(), Qt::AlignRight | Qt::AlignBottom, "raceOpponentWave");
}

void SpeedRaceScreen::showForfeitDialog()
{
    QPointer<SpeedRaceScreen> self(this);
    // The dialog may outlive the screen, so its confirm action goes through a QPointer.
    MathsForfeitDialog::show(this, forfeitTitle, forfeitMessage, [self] {
        if (self)
            self->resetAndLeave();
    });
}

void SpeedRaceScreen::resetAndLeave()
{
    // The race is reset before navigation, so a route that is removed or replaced does not leave a
    // running match behind.
    m_controller->resetGame();
    leave();
}

void SpeedRaceScreen::leave()
{
    // Attaching here lets leave find its route even when showEvent found none earlier. This
    // screen's own route is removed; without a navigator that can pop, the router goes to the hub.
    attachToRoute();
    Navigator *nav = Navigator::of(this);
    if (nav && m_route && nav->canPop()) {
        nav->removeRoute(m_route.data());
        return;
    }
    goToHub();
}

void SpeedRaceScreen::goToHub()
{
    auto router = m_container.read(routerProvider);
    if (router)
        router->go(hubRoute);
}

void SpeedRaceScreen::attachToRoute()
{
    // The pop hook is installed once. Until a route is found this returns early, and the next
    // showEvent or leave tries again.
    if (m_route)
        return;
    Navigator *nav = Navigator::of(this);
    Route *route = nav ? nav->routeOf(this) : nullptr;
    if (!route)
        return;
    m_route = route;
    QPointer<SpeedRaceScreen> self(this);
    route->setOnPopAttempt([self] {
        if (!self)
            return true;
        // From a failed start or the results, back is allowed at once.
        if (self->m_shown.startError || self->m_shown.status == RaceStatus::results)
            return true;
        if (self->asksBeforeLeaving()) {
            self->showForfeitDialog();
            // Returning false blocks the pop, and the forfeit dialog decides instead.
            return false;
        }
        // Searching or showing an answer: the race is reset at once and left without asking.
        self->m_controller->resetGame();
        // If the navigator cannot pop, the router goes to the hub and the pop itself is refused.
        Navigator *nav = Navigator::of(self);
        if (nav && nav->canPop())
            return true;
        self->goToHub();
        return false;
    });
}

void SpeedRaceScreen::paintEvent(QPaintEvent *)
{
    // The start-failure view draws on the screen's own white page.
    QPainter(this).fillRect(rect(), MathsPalette::white());
}

void SpeedRaceScreen::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
    // Route lookup happens when the screen is shown, once the navigator can usually find it.
    attachToRoute();
}

void SpeedRaceScreen::scaleChanged()
{
    ScaledWidget::scaleChanged();
    // The countdown's look is applied again after every scale change.
    m_countdown->setLook({.numberSize = 100, .fontFamily = {}});
}

void SpeedRaceScreen::placeChildren()
{
    // Every full-screen layer follows the screen's rect; layers that do not exist (null QPointers)
    // are skipped.
    for (QWidget *w : std::initializer_list<QWidget *>{m_page, m_breather, m_countdown, m_playerWave, m_opponentWave,
                                                       m_failure, m_results}) {
        if (w)
            w->setGeometry(rect());
    }
    placeColumn();
}

void SpeedRaceScreen::placeColumn()
{
    m_scroll->setGeometry(m_page->rect());
    // Before the first layout the viewport may have zero width, so the page width is used instead.
    const int viewportW = m_scroll->viewport()->width() > 0 ? m_scroll->viewport()->width() : m_page->width();
    // The column is at most 1100 px wide on a wide window and 700 px otherwise, centred. A narrow
    // 1000 px viewport gets a 700 px column starting at 150.
    const int columnW = qMin(viewportW, px(isWide() ? 1100 : 700));
    const int left = (viewportW - columnW) / 2;
    int y = 0;
    for (RaceConnectionStrip *strip : {m_ownStrip, m_opponentStrip}) {
        // The strips run the whole width of the page.
        if (strip->isVisibleTo(m_column)) {
            const int h = strip->sizeHint().height();
            strip->setGeometry(0, y, viewportW, h);
            y += h;
        }
    }
    const int barH = m_appBar->sizeHint().height();
    m_appBar->setGeometry(left, y, columnW, barH);
    y += barH;
    const int trackH = m_track->sizeHint().height();
    // The track is inset 24 px on each side and 12 px from the top; the y advance of trackH + 24
    // leaves 12 px below it as well.
    m_track->setGeometry(left + px(24), y + px(12), qMax(1, columnW - px(48)), trackH);
    y += trackH + px(24);
    // The open hint panel lies over the page's foot and the body keeps clear of it, so that every answer and
    // both buttons stay in reach: on a wide window the panel sits under the left column (the question and the
    // buttons), which keeps its foot free; otherwise the whole body ends above it.
    const bool wide = isWide();
    // The body gets its new width first, so halfWidth gives the right width for the hint card
    // placed next.
    m_body->setGeometry(left, y, columnW, m_body->height());
    if (m_hint)
        m_hint->setGeometry(wide ? QRect(left, 0, m_body->halfWidth(), height()) : rect());
    const int hintReach = m_hint ? m_hint->panelReach() : 0;
    m_body->setLeftFoot(wide ? hintReach : 0);
    const int footBelow = wide ? 0 : hintReach;
    // The body fills the rest of the page but never drops below its content's minimum. For a page
    // height of 900, y of 300 and no hint, it gets 600 unless its content needs more.
    const int bodyH = qMax(m_body->minimumHeightFor(columnW), m_page->height() - y - footBelow);
    m_body->setGeometry(left, y, columnW, bodyH);
    // The column's height includes the hint's reach, so the scroll area can bring the body's end
    // up above the panel.
    m_column->resize(viewportW, y + bodyH + footBelow);
    // Called directly so the children are placed even when neither the body's size nor its foot
    // changed.
    m_body->placeChildren();
}
