/*
 * Shows the finished attempt's result that the quiz controller holds. The constructor builds a
 * fixed frame once: a header, a centred column with a scroll area, and the "Back to Competitions"
 * button under it. It also connects build() to every controller state change. build() replaces the
 * scroll content only when the result or its questions differ from what is already shown.
 * arrange() then sets margins, spacing and direction for phone, tablet portrait or tablet
 * landscape, and placeChildren reruns it on each relayout. The back button pops the route stack
 * when it can, else it goes to the catalogue route.
 */
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_v2_results_screen.h"

#include "app/shared/widgets/layout/page_scroll.h"

#include "app/core/providers/provider_container.h"
#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_theme.h"
#include "app/core/utils/json_fields.h"
#include "app/features/games/vantrel_quiz/domain/services/quiz_accuracy.h"
#include "app/features/games/vantrel_quiz/presentation/controllers/quiz_v2_controller.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_score_breakdown.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_score_card.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_stats_row.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_palette.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_review_list.h"
#include "app/shared/routing/app_router.h"
#include "app/shared/routing/router_provider.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/layout/widget_disposal.h"
#include "app/shared/widgets/navigation/app_header.h"
#include "app/shared/widgets/navigation/navigator.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

// The controller is read from the container once; the frame widgets made here get their parent
// when they are added to the layouts below.
QuizV2ResultsScreen::QuizV2ResultsScreen(ProviderContainer &container, QWidget *parent)
    : ScaledWidget(parent), m_container(container), m_controller(container.read(quizV2ControllerProvider)),
      m_header(new AppHeader(QStringLiteral("Quiz Complete!"))), m_column(new ScaledBox(QBoxLayout::TopToBottom)),
      m_scroll(new QScrollArea), m_buttonHolder(new ScaledBox(QBoxLayout::TopToBottom))
{
    setObjectName(QStringLiteral("quizV2ResultsScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    // The 1:100:1 stretches give the column nearly all the width until arrange() caps it with a
    // maximum width; the side stretches then centre it.
    auto *centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(m_column, 100);
    centre->addStretch(1);
    layout->addLayout(centre, 1);
    m_column->setAutoFillBackground(false);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    setUpPageScroll(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The scroll area is the column's only stretching child, so the button holder after it stays
    // at the bottom whatever the content's height.
    m_column->box()->addWidget(m_scroll, 1);

    auto *label = new AppText(QStringLiteral("Back to Competitions"), AppTextVariant::titleMedium);
    label->setFontWeight(700);
    label->setColor(AppColors::white());
    label->setTextAlign(Qt::AlignHCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_back = new AppPressedContainer(label, QuizV2Palette::brandGreen());
    m_back->setObjectName(QStringLiteral("quizV2BackToCompetitions"));
    m_back->setAccessibleName(QStringLiteral("Back to Competitions"));
    m_back->setShadowColor(QuizV2Palette::submitGreenEdge());
    m_back->setPadding(QMarginsF(16, 16, 16, 16));
    m_back->setEnableHover(true);
    // The QPointer makes a tap that arrives after the screen is destroyed do nothing.
    QPointer<QuizV2ResultsScreen> self(this);
    m_back->setOnTap([self] {
        if (self)
            self->backToCompetitions();
    });
    m_buttonHolder->setAutoFillBackground(false);
    m_buttonHolder->box()->addWidget(m_back);
    m_column->box()->addWidget(m_buttonHolder);

    // Every state change calls build(); its early return keeps unrelated changes, such as the
    // catalogue reload, from rebuilding the content.
    connect(m_controller.get(), &NotifierBase::stateChanged, this, [this] { build(); });
    build();
    arrange();
}

void QuizV2ResultsScreen::build()
{
    const QuizV2State &s = m_controller->state();
    // Rebuilt only when what it shows changes: the catalogue reload after a finish touches other fields.
    if (m_built && s.lastResult == m_shownResult && s.lastQuestions == m_shownQuestions)
        return;
    // m_built makes the first call build even when the state matches the defaults (no result, no
    // questions); without it the scroll area would stay empty.
    m_built = true;
    m_shownResult = s.lastResult;
    m_shownQuestions = s.lastQuestions;

    // m_tablet is only read here, so the cards keep the mode they were built with until the next
    // rebuild, while arrange() asks ResponsiveLayout again on each call.
    m_tablet = ResponsiveLayout::isTablet(this);
    auto *body = new ScaledBox(QBoxLayout::TopToBottom);
    body->setAutoFillBackground(false);
    // These are reset because the old body is discarded below, and arrange() and the accessors
    // must not reach its widgets.
    m_left = m_right = nullptr;
    m_empty = nullptr;
    m_review = nullptr;
    if (!s.lastResult) {
        m_empty = new AppText(QStringLiteral("No quiz result to display."), AppTextVariant::bodyLarge);
        m_empty->setColor(AppColors::grey600());
        m_empty->setTextAlign(Qt::AlignHCenter);
        body->box()->addStretch(1);
        body->box()->addWidget(m_empty);
        body->box()->addStretch(1);
    } else {
        const QuizV2FinishResponse &r = *s.lastResult;
        // The counts pass through clampedInt, and the accuracy is computed from these clamped
        // values.
        const int correct = json_fields::clampedInt(r.correctAnswers);
        const int total = json_fields::clampedInt(r.totalQuestions);
        const int accuracy = quizAccuracyPercent(correct, total);
        std::optional<QString> subtitle;
        // A subtitle is shown only when the result has a rank; a rank of 3 gives "Ranked #3".
        if (r.rank)
            subtitle = QStringLiteral("Ranked #") + QString::number(*r.rank);
        m_left = new ScaledBox(QBoxLayout::TopToBottom);
        m_right = new ScaledBox(QBoxLayout::TopToBottom);
        m_left->setAutoFillBackground(false);
        m_right->setAutoFillBackground(false);
        m_left->box()->addWidget(new QuizScoreCard(json_fields::clampedInt(r.totalScore), accuracy, subtitle, m_tablet));
        m_left->box()->addWidget(
            new QuizStatsRow(correct, total, accuracy, json_fields::clampedInt(r.timeTakenSecs), m_tablet));
        // The "%1 of %2 correct" text formats the raw response fields, not the clamped ints used
        // by the cards.
        m_right->box()->addWidget(new QuizScoreBreakdown(QStringLiteral("%1 of %2 correct").arg(r.correctAnswers).arg(r.totalQuestions),
                                                         json_fields::clampedInt(r.baseScore), json_fields::clampedInt(r.speedBonus),
                                                         json_fields::clampedInt(r.totalScore), m_tablet));
        // The review list is given the questions stored with the result, so it can show the text
        // of each answer.
        m_review = new QuizV2ReviewList(r.review, s.lastQuestions);
        m_right->box()->addWidget(m_review);
        // The trailing stretches keep each column's cards at the top when the two columns stand
        // side by side with different heights.
        m_left->box()->addStretch(1);
        m_right->box()->addStretch(1);
        body->box()->addWidget(m_left);
        body->box()->addWidget(m_right);
    }
    // takeWidget hands the old body back, so it is disposed through discardWidget instead of being
    // deleted by setWidget.
    QWidget *old = m_scroll->takeWidget();
    discardWidget(old);
    m_body = body;
    m_scroll->setWidget(body);
    // arrange() runs at once so the new body gets its margins and direction before it is shown.
    arrange();
}

void QuizV2ResultsScreen::arrange()
{
    // "Wide" means a tablet in landscape. For example, 1024×768 is wide, and 768×1024 is not.
    const bool tablet = ResponsiveLayout::isTablet(this);
    const bool wide = tablet && width() > height();
    // The column is capped at 1200 design units when wide, else 800, and px converts them.
    m_column->setMaximumWidth(px(wide ? 1200 : 800));
    m_buttonHolder->box()->setDesignMargins(tablet ? 40 : 20, 12, tablet ? 40 : 20, tablet ? 32 : 20);
    auto *body = qobject_cast<ScaledBox *>(m_body);
    // There is nothing more to lay out until build() has set a body.
    if (!body)
        return;
    body->box()->setDesignMargins(tablet ? 40 : 20, 8, tablet ? 40 : 20, 32);
    // The "no result" body has no columns, so only its margins apply.
    if (!m_left)
        return;
    const double gap = tablet ? 28 : 20;
    // Wide: the two columns sit side by side with equal 1:1 stretch and 40 spacing. Otherwise they
    // stack at natural height with spacing 28 on a tablet or 20 on a phone.
    body->box()->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    body->box()->setDesignSpacing(wide ? 40 : gap);
    body->box()->setStretch(0, wide ? 1 : 0);
    body->box()->setStretch(1, wide ? 1 : 0);
    m_left->box()->setDesignSpacing(gap);
    m_right->box()->setDesignSpacing(gap);
}

// Pops when the navigator has a page to go back to. Otherwise it routes to the catalogue path, so
// the button always leads somewhere.
void QuizV2ResultsScreen::backToCompetitions()
{
    const std::shared_ptr<AppRouter> router = m_container.read(routerProvider);
    if (router->navigator()->canPop())
        router->pop();
    else
        router->go(QStringLiteral("/game/quiz-v2"));
}

void QuizV2ResultsScreen::placeChildren()
{
    arrange();
}

void QuizV2ResultsScreen::paintEvent(QPaintEvent *)
{
    // The whole rect is filled with the theme's scaffold colour because the column, scroll
    // viewport and body all have auto-fill turned off.
    QPainter p(this);
    p.fillRect(rect(), theme().scaffoldBackgroundColor);
}
