/*
 * Shows one question at a time from a QuizState: a top bar pinned above a scroll area that holds
 * the cross-faded question text and a column of option tiles with the next button below it.
 * Tapping a tile only records and highlights the choice; the button then passes the index to the
 * submit callback and clears it. setState refreshes the bar and the button each time, and rebuilds
 * the text and tiles only when the index or the question list changed. arrange chooses a stacked
 * or side-by-side layout from the orientation and runs again on each placement.
 */
#include "app/features/games/vantrel_quiz/presentation/screens/quiz_question_screen.h"

#include "app/shared/widgets/layout/page_scroll.h"

#include "app/core/theme/app_theme.h"
#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_cross_fade.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_next_button.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_option_tile.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_slide_in.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_top_bar.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QScrollArea>

namespace {

// Progress counts the shown question as reached: question index 2 of 10 gives 3 and 3/10 = 0.3. An
// empty list gives 0 instead of dividing by zero. The flag is set when fewer than 60 seconds
// remain.
QuizTopBarValues quizQuestionBarValues(const QuizState &s)
{
    const int count = static_cast<int>(s.questions.size());
    return QuizTopBarValues{s.currentIndex + 1, count, s.timeRemainingSeconds, s.timeRemainingSeconds < 60,
                            count > 0 ? double(s.currentIndex + 1) / count : 0.0};
}

} // namespace

QuizQuestionScreen::QuizQuestionScreen(const QuizState &state, std::function<void(int)> onSubmit, QWidget *parent)
    : ScaledWidget(parent), m_state(state), m_onSubmit(std::move(onSubmit)), m_slide(new QuizSlideIn(this))
{
    setObjectName(QStringLiteral("quizQuestionScreen"));
    // When there is no current question every child pointer except the slide-in stays null.
    // setState, arrange and placeChildren check m_topBar or m_content and then do nothing.
    if (!m_state.currentQuestion())
        return; // nothing to draw
    const bool isTablet = tablet();
    m_topBar = new QuizTopBar(quizQuestionBarValues(state), isTablet, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    setUpPageScroll(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The two weight-1 stretches around the weight-100 content centre it once it reaches the
    // maximum width that arrange sets.
    auto *holder = new ScaledBox(QBoxLayout::LeftToRight);
    holder->setAutoFillBackground(false);
    m_content = new ScaledBox(QBoxLayout::TopToBottom);
    holder->box()->addStretch(1);
    holder->box()->addWidget(m_content, 100);
    holder->box()->addStretch(1);
    m_scroll->setWidget(holder);

    m_fade = new QuizCrossFade;
    m_optionsColumn = new ScaledBox(QBoxLayout::TopToBottom);
    // The button reaches the callback only through submit(), which ignores presses while no option
    // is selected.
    m_next = new QuizNextButton(state.isLastQuestion(), isTablet, false, [this] { submit(); });
    auto *right = new ScaledBox(QBoxLayout::TopToBottom);
    m_answers = right;
    right->box()->setDesignSpacing(isTablet ? 24 : 16);
    right->box()->addWidget(m_optionsColumn);
    right->box()->addWidget(m_next);
    m_content->box()->addStretch(1);
    m_content->box()->addWidget(m_fade);
    m_content->box()->addWidget(right);
    m_content->box()->addStretch(1);
    // Building the question first and arranging it afterwards means arrange finds m_fade and
    // m_answers already in the layout when it sets their alignment.
    showQuestion(true);
    arrange();
}

bool QuizQuestionScreen::tablet() const { return ResponsiveLayout::isTablet(this); }

void QuizQuestionScreen::setState(const QuizState &state)
{
    // Comparing the list as well catches a replaced set of questions at the same index. A state
    // that only changes the timer keeps the current tiles and selection.
    const bool newQuestion = state.currentIndex != m_state.currentIndex || state.questions != m_state.questions;
    m_state = state;
    // If the constructor built no widgets, only the state is stored.
    if (!m_topBar)
        return;
    m_topBar->setValues(quizQuestionBarValues(state));
    m_next->setLastQuestion(state.isLastQuestion());
    if (newQuestion)
        showQuestion(true);
}

void QuizQuestionScreen::showQuestion(bool animate)
{
    const auto question = m_state.currentQuestion();
    if (!question)
        return;
    const bool isTablet = tablet();
    // Resetting the selection and disabling the button keeps a choice from carrying over to the
    // next question.
    m_selected.reset();
    m_next->setButtonEnabled(false);
    m_text = new AppText(question->text, AppTextVariant::headlineSmall);
    m_text->setObjectName(QStringLiteral("quizQuestionText"));
    m_text->setFontSize(isTablet ? 36 : 22);
    m_text->setFontWeight(700);
    m_text->setLineHeight(1.45);
    m_text->setColor(QuizPalette::navy());
    m_text->setTextAlign(Qt::AlignHCenter);
    m_fade->setChild(m_text);

    // Both the tile list and the slide-in are emptied before the old option widgets are deleted,
    // so neither holds tiles from the previous question.
    m_tiles.clear();
    m_slide->clear();
    while (QLayoutItem *item = m_optionsColumn->box()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_optionsColumn->box()->setDesignSpacing(isTablet ? 16 : 12);
    for (int i = 0; i < question->options.size(); ++i) {
        // Each tile captures its own index, so tapping the third tile calls select(2).
        auto *tile = new QuizOptionTile(i, question->options.at(i), false, isTablet, [this, i] { select(i); });
        m_tiles << tile;
        m_optionsColumn->box()->addWidget(m_slide->wrap(tile, i));
    }
    m_shownIndex = m_state.currentIndex;
    if (animate)
        m_slide->restart();
}

void QuizQuestionScreen::select(int option)
{
    // Choosing again replaces the earlier choice, and only the tile with the matching index stays
    // highlighted.
    m_selected = option;
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setSelected(i == option);
    m_next->setButtonEnabled(true);
}

void QuizQuestionScreen::submit()
{
    // With no selection this is a no-op, so a second press after a submit sends nothing.
    if (!m_selected)
        return;
    const int option = *m_selected;
    // Everything is reset before the callback runs, because the callback may replace the state or
    // the screen, and nothing here touches members after it.
    m_selected.reset();
    for (QuizOptionTile *tile : std::as_const(m_tiles))
        tile->setSelected(false);
    m_next->setButtonEnabled(false);
    if (m_onSubmit)
        m_onSubmit(option); // may replace this screen's state, or the screen itself
}

void QuizQuestionScreen::arrange()
{
    if (!m_content)
        return;
    const bool isTablet = tablet();
    // Side by side only on a tablet in landscape. For example, a 1280×800 tablet gets a row capped
    // at 1100 design pixels with 48 between the parts, the same tablet in portrait stacks them 32
    // apart, and a phone stacks them 20 apart.
    const bool wide = isTablet && width() > height();
    m_wide = wide;
    m_content->setMaximumWidth(px(wide ? 1100 : 800));
    m_content->box()->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Side by side, the question sits vertically centred beside its options (each at its own height).
    for (QWidget *part : {static_cast<QWidget *>(m_fade), static_cast<QWidget *>(m_answers)})
        m_content->box()->setAlignment(part, wide ? Qt::AlignVCenter : Qt::Alignment());
    m_content->box()->setDesignSpacing(wide ? 48 : (isTablet ? 32 : 20));
    m_content->box()->setDesignMargins(isTablet ? 32 : 16, 8, isTablet ? 32 : 16, 24);
    // The minimum height fills the viewport below the bar, so the stretches centre the content
    // vertically. For example, a 900-pixel phone screen with a 60-pixel bar at scale 1 gives 900 −
    // 44 − 60 = 796. The result is floored at 0.
    m_content->setMinimumHeight(std::max(0, height() - px(isTablet ? 80 : 44) - (m_topBar ? m_topBar->height() : 0)));
}

void QuizQuestionScreen::placeChildren()
{
    if (!m_topBar)
        return;
    const bool isTablet = tablet();
    const int margin = px(isTablet ? 32 : 16);
    // The bar keeps a margin on each side and is capped at 1100 design pixels, and subtracting its
    // width from the screen's and halving centres it horizontally.
    const int barWidth = std::min(width() - 2 * margin, px(1100));
    const int barHeight = m_topBar->sizeHint().height();
    m_topBar->setGeometry((width() - barWidth) / 2, px(16), barWidth, barHeight);
    // The scroll area starts 8 design pixels below the bar and takes the rest of the height.
    // arrange runs afterwards because the size it reads has just changed.
    m_scroll->setGeometry(0, px(16) + barHeight + px(8), width(), height() - (px(16) + barHeight + px(8)));
    arrange();
}

void QuizQuestionScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), theme().scaffoldBackgroundColor);
}
