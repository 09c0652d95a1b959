/*
 * Builds the finished-quiz page from state.result: a header above a scroll area with a left column
 * for the score card and stats, and a right column for the score breakdown, the leaderboard and a
 * Back to Home button. Without a result the constructor returns before creating any child, so
 * m_content stays null and arrange does nothing. Accuracy is computed once and shown in both the
 * score card and the stats row. arrange puts the columns side by side on a landscape tablet,
 * stacks them otherwise, and runs on every placement.
 */
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_results_screen.h"

#include "app/shared/widgets/layout/page_scroll.h"

#include "app/core/theme/app_theme.h"
#include "app/features/games/vantrel_quiz/domain/services/quiz_accuracy.h"
#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_leaderboard.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_score_breakdown.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_score_card.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_stats_row.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/navigation/app_header.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

QuizResultsScreen::QuizResultsScreen(const QuizState &state, std::function<void()> onBack,
                                     std::function<void()> onBackToHome, QWidget *parent)
    : ScaledWidget(parent)
{
    setObjectName(QStringLiteral("quizResultsScreen"));
    if (!state.result)
        return;
    const QuizResult &r = *state.result;
    const bool tablet = ResponsiveLayout::isTablet(this);
    const int accuracy = quizAccuracyPercent(static_cast<int>(r.correctAnswers), static_cast<int>(r.totalQuestions));
    m_header = new AppHeader(QStringLiteral("Quiz Complete!"));
    if (onBack)
        m_header->setOnBack(std::move(onBack));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_header);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    setUpPageScroll(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);

    auto *holder = new ScaledBox(QBoxLayout::LeftToRight);
    holder->setAutoFillBackground(false);
    // The direction set here is provisional, because the arrange call at the end sets the real one
    // from the orientation.
    m_content = new ScaledBox(QBoxLayout::LeftToRight);
    holder->box()->addStretch(1);
    holder->box()->addWidget(m_content, 100);
    holder->box()->addStretch(1);
    scroll->setWidget(holder);
    m_left = new ScaledBox(QBoxLayout::TopToBottom);
    m_right = new ScaledBox(QBoxLayout::TopToBottom);
    for (ScaledBox *c : {m_left, m_right})
        c->box()->setDesignSpacing(tablet ? 24 : 16);
    m_left->box()->addWidget(new QuizScoreCard(static_cast<int>(r.totalScore), accuracy,
                                               QStringLiteral("Ranked #%1 this week").arg(r.rank), tablet));
    m_left->box()->addWidget(new QuizStatsRow(static_cast<int>(r.correctAnswers), static_cast<int>(r.totalQuestions),
                                              accuracy, static_cast<int>(r.timeTakenSeconds), tablet));
    // The label shows the correct count times ten, so 7 correct reads "7 × 10 pts". The base score
    // beside it comes from the result and is not computed from this product.
    m_right->box()->addWidget(new QuizScoreBreakdown(QStringLiteral("%1 \u00d7 10 pts").arg(r.correctAnswers),
                                                     static_cast<int>(r.baseScore), static_cast<int>(r.speedBonus),
                                                     static_cast<int>(r.totalScore), tablet));
    m_right->box()->addWidget(new QuizLeaderboard(r, tablet));
    auto *label = new AppText(QStringLiteral("Back to Home"), AppTextVariant::titleMedium);
    label->setFontSize(tablet ? 22 : 16);
    label->setFontWeight(700);
    label->setColor(AppColors::white());
    label->setTextAlign(Qt::AlignHCenter);
    // The label lets mouse events pass through, so presses reach the container that holds the tap
    // callback.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_home = new AppPressedContainer(label, QuizPalette::green());
    m_home->setObjectName(QStringLiteral("quizBackToHome"));
    m_home->setAccessibleName(QStringLiteral("Back to Home"));
    m_home->setShadowColor(QuizPalette::greenEdge());
    m_home->setPadding(QMarginsF(16, 16, 16, 16));
    m_home->setEnableHover(true);
    m_home->setOnTap(std::move(onBackToHome));
    m_right->box()->addWidget(m_home);
    // Trailing stretches keep each column's widgets at its top when the other column is taller.
    m_left->box()->addStretch(1);
    m_right->box()->addStretch(1);
    // Equal stretch factors give each column half the width when they sit side by side.
    m_content->box()->addWidget(m_left, 1);
    m_content->box()->addWidget(m_right, 1);
    arrange();
}

void QuizResultsScreen::arrange()
{
    if (!m_content)
        return;
    const bool tablet = ResponsiveLayout::isTablet(this);
    // For example, a 1280×800 tablet places the columns in a row capped at 1200 design pixels and
    // 40 apart. A portrait tablet stacks them 24 apart, and a phone stacks them 16 apart within
    // 800.
    const bool wide = tablet && width() > height();
    m_content->setMaximumWidth(px(wide ? 1200 : 800));
    m_content->box()->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_content->box()->setDesignSpacing(wide ? 40 : (tablet ? 24 : 16));
    m_content->box()->setDesignMargins(16, 8, 16, 24);
}

void QuizResultsScreen::placeChildren()
{
    arrange();
}

void QuizResultsScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), theme().scaffoldBackgroundColor);
}
