/*
 * Runs one solo practice session on screen by mirroring a shared SoloGameController. The
 * constructor builds a spinner page, a question view (header, time bar, SoloClockText, and a
 * SoloProblemArea holding the answer grid) and a hidden countdown layer, connects the controller's
 * stateChanged to render, and schedules startGame after the first frame. render picks one layer
 * per state: a ResultsScreen for results, the spinner while loading or with no problem, otherwise
 * renderQuestionView, which refreshes the texts, rebuilds the question display and hint card when
 * the problem changes, and shows the countdown. Back requests go through the route's pop handler,
 * which asks to forfeit while interceptsBack holds.
 */
#include "app/features/games/maths_challenge/presentation/screens/solo_question_screen.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/provider_container.h"
#include "app/core/theme/app_fonts.h"
#include "app/core/theme/app_motion.h"
#include "app/core/utils/guarded_zone.h"
#include "app/features/games/maths_challenge/presentation/controllers/solo_game_controller.h"
#include "app/features/games/maths_challenge/presentation/providers/solo_game_providers.h"
#include "app/features/games/maths_challenge/presentation/screens/results_screen.h"
#include "app/features/games/maths_challenge/presentation/widgets/hint_system_card.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_answer_grid.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_back_tile.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_forfeit_dialog.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_question_display.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_view_texts.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/animations/circular_progress.h"
#include "app/shared/widgets/buttons/app_linear_progress_bar.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/game/countdown_layer.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/layout/widget_disposal.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/painting/painted_widget.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_icons.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>

// The clock text, right-aligned, drawn at the pulse's scale.
class SoloClockText : public ScaledWidget {
public:
    // Spans the row at a fixed height; text, colour and scale are all read back from the screen on
    // each paint.
    explicit SoloClockText(const SoloQuestionScreen *screen) : m_screen(screen)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QFont clockFont() const { return AppFonts::font(QStringLiteral("din_rounded"), pxf(pick(32, 24)), 800); }
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(clockFont());
        // 100 px wide and 15% taller than one line plus 2, a height above the pulse's 1.1 peak.
        return QSize(px(100), int(fm.height() * 1.15) + 2);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont font = clockFont();
        const QFontMetricsF fm(font);
        const QString text = m_screen->clockText();
        const double w = fm.horizontalAdvance(text);
        // Right-aligned 8 px in from the edge and vertically centred; scaling about this box's
        // centre makes the text pulse in place.
        const QRectF box(width() - w - pxf(8), (height() - fm.height()) / 2, w, fm.height());
        const double s = m_screen->clockScale();
        p.translate(box.center());
        p.scale(s, s);
        p.translate(-box.center());
        p.setFont(font);
        p.setPen(m_screen->clockColor());
        p.drawText(box, Qt::AlignCenter, text);
    }

private:
    const SoloQuestionScreen *m_screen;
};

// The problem: the question above the answers (free space 1 : 2 : 3 around them), or beside them on a
// landscape tablet-wide window, within 700 (stacked) or 1000 (side by side) units.
class SoloProblemArea : public ScaledWidget {
public:
    // The grid is reparented at once; the question display comes later through setDisplay and is
    // replaced per problem.
    explicit SoloProblemArea(MathsAnswerGrid *grid) : m_grid(grid) { m_grid->setParent(this); }
    // A null display is accepted, and only the grid is laid out then.
    void setDisplay(MathsQuestionDisplay *display)
    {
        m_display = display;
        if (m_display) {
            m_display->setParent(this);
            // Made after the answers, the question is still read before them.
            KitAccessibility::readFirst(m_display);
            m_display->show();
        }
        placeChildren();
    }
    bool sideBySide() const
    {
        const QWidget *w = window();
        // Side by side needs the tablet class and a window wider than tall; a square window stays
        // stacked.
        return ResponsiveLayout::isTablet(this) && w && w->width() > w->height();
    }
    void placeChildren() override
    {
        const bool side = sideBySide();
        const int maxWidth = px(side ? 1000 : 700);
        const int contentWidth = qMin(width(), maxWidth);
        const int left = (width() - contentWidth) / 2;
        if (side) {
            // Two equal halves with a 24-unit gap, question left and answers right, each centred
            // vertically and capped at the area's height.
            const int half = (contentWidth - px(24)) / 2;
            if (m_display) {
                const int h = qMin(height(), m_display->sizeHint().height());
                m_display->setGeometry(left, (height() - h) / 2, half, h);
            }
            const int gh = qMin(height(), m_grid->heightForWidth(half));
            m_grid->setGeometry(left + contentWidth - half, (height() - gh) / 2, half, gh);
            return;
        }
        // The grid's height for the width is taken first; the display gets its hint height or what
        // remains, whichever is smaller.
        const int gh = qMin(height(), m_grid->heightForWidth(contentWidth));
        const int dh = m_display ? qMax(0, qMin(m_display->sizeHint().height(), height() - gh)) : 0;
        // Leftover height is split 1:2:3 above, between and below: free 180 gives 30 above, 60
        // between and 90 below.
        const int free = qMax(0, height() - gh - dh);
        const int top = free / 6;
        const int middle = free * 2 / 6;
        if (m_display)
            m_display->setGeometry(left, top, contentWidth, dh);
        m_grid->setGeometry(left, top + dh + middle, contentWidth, gh);
    }

private:
    MathsAnswerGrid *m_grid;
    QPointer<MathsQuestionDisplay> m_display;
};

// A triangle from 1.0 up to 1.1 and back over pulseTime: with 1000 ms, 250 and 750 both give 1.05,
// and anything past the end or below zero gives 1.0.
double SoloQuestionScreen::pulseScale(qint64 ms)
{
    const double half = double(pulseTime.count()) / 2.0;
    const double t = qBound(0.0, double(ms), 2 * half);
    return t <= half ? 1.0 + 0.1 * t / half : 1.1 - 0.1 * (t - half) / half;
}

SoloQuestionScreen::SoloQuestionScreen(ProviderContainer &container, int difficultyStep, QuestionTopic topic,
                                       QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_difficultyStep(difficultyStep), m_topic(topic)
{
    setObjectName(QStringLiteral("soloQuestionScreen"));
    // Listening keeps the run alive while this screen shows it.
    m_keepAlive = container.listen<std::shared_ptr<SoloGameController>>(soloGameControllerProvider, [](const auto &) {});
    // Reads the same controller the listener keeps alive, shared with the tasks spawned below.
    m_controller = container.read(soloGameControllerProvider);
    // Every animation here, and the results screen's entry, runs on this clock pair.
    m_motion = MotionClock{container.read(appClockProvider), container.read(timerFactoryProvider)};

    m_spinnerPage = PaintedWidget::filled(theme().scaffoldBackgroundColor);
    m_spinnerPage->setParent(this);
    auto *spinner = new CircularProgress(40, 4, theme().primaryColor, m_spinnerPage);
    spinner->setObjectName(QStringLiteral("soloSpinner"));

    m_view = PaintedWidget::filled(MathsPalette::white());
    m_view->setParent(this);
    m_view->setObjectName(QStringLiteral("soloQuestionView"));
    auto *column = new DesignBox(QBoxLayout::TopToBottom, m_view);
    column->setDesignMargins(24, 16, 24, 24);

    auto *header = new DesignBox(QBoxLayout::LeftToRight);
    header->setDesignSpacing(8);
    m_back = new MathsBackTile([this] { showForfeitDialog(); });
    m_back->setObjectName(QStringLiteral("soloBackButton"));
    header->addWidget(m_back, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(new AppIcon(AppIcons::star, 28, MathsPalette::amber()), 0, Qt::AlignVCenter);
    m_xp = new AppText(QString(), AppTextVariant::titleLarge);
    m_xp->setFontWeight(800);
    m_xp->setColor(MathsPalette::black87());
    m_xp->setObjectName(QStringLiteral("soloXp"));
    header->addWidget(m_xp, 0, Qt::AlignVCenter);
    header->addStretch(1);
    m_streak = new AppText(QString(), AppTextVariant::titleLarge);
    m_streak->setFontWeight(800);
    m_streak->setColor(MathsPalette::orange());
    m_streak->setObjectName(QStringLiteral("soloStreak"));
    header->addWidget(m_streak, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addDesignSpacing(20);

    // The bar starts full until the first render sets it from the remaining time.
    m_bar = new AppLinearProgressBar(1.0, MathsPalette::blue500(), 12);
    m_bar->setObjectName(QStringLiteral("soloTimeBar"));
    column->addWidget(m_bar);
    column->addDesignSpacing(6);
    m_clock = new SoloClockText(this);
    m_clock->setObjectName(QStringLiteral("soloClock"));
    column->addWidget(m_clock);

    // Each tap submits the chosen option; the task runs through spawnGuarded and its outcome comes
    // back as a state change.
    m_grid = new MathsAnswerGrid(m_motion, [this](const QString &option) {
        auto submit = m_controller->submitAnswer(option);
        spawnGuarded(std::move(submit));
    });
    m_grid->setObjectName(QStringLiteral("soloAnswerGrid"));
    m_area = new SoloProblemArea(m_grid);
    column->addWidget(m_area, 1);

    // The pulse belongs to the clock widget and each frame repaints only the clock; clockScale
    // reads its elapsed time.
    m_pulse = new ClockAnimation(m_motion, pulseTime, m_clock);
    connect(m_pulse, &ClockAnimation::frameTicked, m_clock, qOverload<>(&QWidget::update));

    m_countdown = new CountdownLayer(this);
    m_countdown->setObjectName(QStringLiteral("soloCountdownOverlay"));
    m_countdown->hide();

    // Every controller change re-renders; the direct call shows whatever state the controller
    // holds already.
    connect(m_controller.get(), &NotifierBase::stateChanged, this, [this] { render(m_controller->state()); });
    render(m_controller->state());

    // The run starts once the first frame is up; the screen does not wait for it.
    spawnGuardedLater(this, [controller = m_controller, step = m_difficultyStep, topic = m_topic]() -> QCoro::Task<void> {
        // The task holds its own copy of the controller pointer, step and topic, and no pointer to
        // the screen.
        auto started = controller->startGame(step, topic);
        co_await std::move(started);
    });
}

SoloQuestionScreen::~SoloQuestionScreen() = default;

bool SoloQuestionScreen::interceptsBack() const
{
    const SoloGameState s = m_shown.state;
    return m_shown.currentProblem.has_value()
           && (s == SoloGameState::countdown || s == SoloGameState::playing || s == SoloGameState::feedback);
}

QString SoloQuestionScreen::clockText() const { return soloClockText(m_shown.timeRemaining); }

QColor SoloQuestionScreen::clockColor() const
{
    return soloClockIsLow(m_shown.timeRemaining) ? MathsPalette::red500() : MathsPalette::grey600();
}

double SoloQuestionScreen::clockScale() const
{
    // Scale 1 until the low flag first flips; after the pulse ends pulseScale clamps back to 1
    // too.
    return m_pulse->hasStarted() ? pulseScale(m_pulse->elapsedMs()) : 1.0;
}

QWidget *SoloQuestionScreen::countdownOverlay() const { return m_countdown; }

bool SoloQuestionScreen::isSideBySide() const { return m_area->sideBySide(); }

void SoloQuestionScreen::render(const SoloGameData &state)
{
    // m_shown feeds the clock and interceptsBack between renders.
    m_shown = state;

    if (state.state == SoloGameState::results) {
        m_spinnerPage->hide();
        m_view->hide();
        m_countdown->hide();
        delete m_hint;
        // The results screen is built once per results phase; later results renders leave it as it
        // is.
        if (!m_results) {
            auto *results = new ResultsScreen(
                state.stats,
                [this] {
                    // Replay restarts with this screen's step and topic; the next non-results
                    // render then discards the results screen.
                    auto replay = [controller = m_controller, step = m_difficultyStep, topic = m_topic]() -> QCoro::Task<void> {
                        auto started = controller->startGame(step, topic);
                        co_await std::move(started);
                    };
                    spawnGuarded(std::move(replay));
                },
                [this] {
                    // Go Home clears the controller's run before the route is removed.
                    m_controller->resetGame();
                    leave();
                },
                m_motion, this);
            m_results = results;
            m_results->setGeometry(rect());
            m_results->show();
        }
        return;
    }
    if (m_results) {
        // Replay comes from the results' own button: they go once its tap has returned.
        discardWidget(m_results);
        m_results = nullptr;
    }

    // With no problem the question view cannot be drawn, so the spinner shows even outside
    // loading.
    if (state.state == SoloGameState::loading || !state.currentProblem) {
        m_view->hide();
        m_countdown->hide();
        delete m_hint;
        m_spinnerPage->show();
        m_spinnerPage->raise();
        return;
    }
    m_spinnerPage->hide();
    m_view->show();
    renderQuestionView(state);
}

void SoloQuestionScreen::renderQuestionView(const SoloGameData &state)
{
    const MathProblem &problem = *state.currentProblem;
    m_xp->setText(QStringLiteral("%1 XP").arg(state.stats.totalXP));
    m_streak->setText(QStringLiteral("%1 🔥").arg(state.stats.currentStreak));

    const bool low = soloClockIsLow(state.timeRemaining);
    // The bar shows the time as a share of 30: 15 left fills it halfway.
    m_bar->setValue(state.timeRemaining / 30.0);
    m_bar->setColor(low ? MathsPalette::red500() : MathsPalette::blue500());
    // The low flag lives on the clock as a property; the pulse restarts each time it flips, in
    // either direction.
    if (low != m_clock->property("low").toBool()) {
        m_clock->setProperty("low", low);
        m_pulse->start();
    }
    // The clock is read by the time it shows, as the race's is.
    if (const QString time = clockText(); m_clock->accessibleName() != time)
        m_clock->setAccessibleName(time);
    m_clock->update();

    // A new display is made when the text or the id differs, so the same text under a new id still
    // gets a fresh display with its own motion.
    if (!m_display || m_display->questionText() != problem.text || m_display->property("problemId").toString() != problem.id) {
        delete m_display;
        m_display = new MathsQuestionDisplay(problem.text, m_motion);
        m_display->setObjectName(QStringLiteral("soloQuestion"));
        m_display->setProperty("problemId", problem.id);
        m_area->setDisplay(m_display);
    }
    // The two flags are true only in the playing and the feedback state respectively.
    m_grid->setData(MathsAnswerGrid::Data{problem.options, state.selectedAnswer, problem.correctAnswer,
                                          state.state == SoloGameState::playing,
                                          state.state == SoloGameState::feedback});
    m_area->placeChildren();

    if (state.state == SoloGameState::playing) {
        // A fresh card for each problem's playing phase.
        if (m_hint && m_hintProblemId != problem.id)
            delete m_hint;
        // Made on a problem's first playing render; later renders only update its hint level.
        if (!m_hint) {
            m_hint = new HintSystemCard(problem.hints, state.activeHintLevel, [this] {
                // The hint task also captures only the controller, not the screen.
                auto hint = [controller = m_controller]() -> QCoro::Task<void> {
                    auto used = controller->useHint();
                    co_await std::move(used);
                };
                spawnGuarded(std::move(hint));
            }, true, m_motion, this);
            m_hint->setObjectName(QStringLiteral("soloHintCard"));
            m_hintProblemId = problem.id;
            m_hint->setGeometry(rect());
            m_hint->show();
        } else {
            m_hint->setHintsUsed(state.activeHintLevel);
        }
        // Raised on each render so it stays above the question view.
        m_hint->raise();
    } else {
        // Countdown and feedback show no hint card; deleting through the QPointer does nothing
        // when none exists.
        delete m_hint;
    }

    if (state.state == SoloGameState::countdown) {
        m_countdown->setGeometry(rect());
        // The countdown covers the whole screen and shows the controller's current count.
        m_countdown->setValue(state.countdownTimer);
        m_countdown->show();
        m_countdown->raise();
    } else {
        m_countdown->hide();
    }
}

void SoloQuestionScreen::showForfeitDialog()
{
    // The dialog may answer after the screen is gone; the QPointer turns that case into a no-op.
    QPointer<SoloQuestionScreen> self(this);
    MathsForfeitDialog::show(this, forfeitTitle, forfeitMessage, [self] {
        if (!self)
            return;
        self->m_controller->resetGame();
        self->leave();
    });
}

void SoloQuestionScreen::leave()
{
    // Resolves the route now in case no show event has done so; with no navigator or route nothing
    // is removed.
    attachToRoute();
    Navigator *nav = Navigator::of(this);
    if (nav && m_route)
        nav->removeRoute(m_route.data());
}

void SoloQuestionScreen::attachToRoute()
{
    // Attaches at most once per screen.
    if (m_route)
        return;
    Navigator *nav = Navigator::of(this);
    Route *route = nav ? nav->routeOf(this) : nullptr;
    if (!route)
        return;
    m_route = route;
    QPointer<SoloQuestionScreen> self(this);
    // Returning true lets the pop go ahead; while interceptsBack holds it opens the forfeit dialog
    // and blocks the pop instead.
    route->setOnPopAttempt([self] {
        if (!self || !self->interceptsBack())
            return true;
        self->showForfeitDialog();
        return false;
    });
}

void SoloQuestionScreen::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
    attachToRoute();
}

void SoloQuestionScreen::scaleChanged()
{
    ScaledWidget::scaleChanged();
    // The countdown number's size follows pick(200, 120) on each scale change.
    m_countdown->setLook({.numberSize = pick(200, 120), .fontFamily = QStringLiteral("din_rounded")});
}

void SoloQuestionScreen::placeChildren()
{
    // Every layer covers the whole screen; the spinner is centred at its hint size, and the
    // problem area lays out its own children.
    m_spinnerPage->setGeometry(rect());
    if (auto *spinner = m_spinnerPage->findChild<CircularProgress *>()) {
        const QSize s = spinner->sizeHint();
        spinner->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
    }
    m_view->setGeometry(rect());
    m_countdown->setGeometry(rect());
    if (m_hint)
        m_hint->setGeometry(rect());
    if (m_results)
        m_results->setGeometry(rect());
    m_area->placeChildren();
}
