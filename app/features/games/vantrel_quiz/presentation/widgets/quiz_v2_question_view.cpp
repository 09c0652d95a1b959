/*
 * Lays out a question as two children of one box: the cross-fading prompt, then a column holding
 * the option tiles above the nav buttons. setInputs decides whether the inputs name a new
 * question. A new one is rebuilt through showQuestion; otherwise only the selection is reapplied.
 * Either way applyButtons refreshes the last-question, submitting and previous states.
 * setArrangement switches direction and spacings and, once a question is shown, resizes its pieces
 * when the tablet flag changes.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_question_view.h"

#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_cross_fade.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_next_button.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_option_tile.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_slide_in.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_nav_buttons.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_palette.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_question_picture.h"
#include "app/shared/widgets/typography/app_text.h"

QuizV2QuestionView::QuizV2QuestionView(Actions actions, std::shared_ptr<NetworkImageLoader> pictures, QWidget *parent)
    : ScaledBox(QBoxLayout::TopToBottom, parent), m_actions(std::move(actions)), m_pictures(std::move(pictures)),
      m_fade(new QuizCrossFade), m_right(new ScaledBox(QBoxLayout::TopToBottom)),
      m_optionsColumn(new ScaledBox(QBoxLayout::TopToBottom)), m_slide(new QuizSlideIn(this))
{
    setObjectName(QStringLiteral("quizV2QuestionView"));
    setAutoFillBackground(false);
    m_right->setAutoFillBackground(false);
    m_optionsColumn->setAutoFillBackground(false);
    // The tap forwards to onNext at tap time, and an unset action is ignored.
    auto *next = new QuizNextButton(false, false, true, [this] {
        if (m_actions.onNext)
            m_actions.onNext();
    });
    m_nav = new QuizV2NavButtons(next, false);
    m_right->box()->addWidget(m_optionsColumn);
    m_right->box()->addWidget(m_nav);
    box()->addWidget(m_fade);
    box()->addWidget(m_right);
}

QuizNextButton *QuizV2QuestionView::nextButton() const { return m_nav->nextButton(); }

void QuizV2QuestionView::setArrangement(bool tablet, bool sideBySide)
{
    const bool tabletChanged = tablet != m_tablet;
    m_tablet = tablet;
    m_sideBySide = sideBySide;
    // Only the direction flips: the prompt stays first and the options column second, so stretch
    // indexes 0 and 1 keep meaning the same halves.
    box()->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    box()->setDesignSpacing(sideBySide ? 48 : (tablet ? 40 : 24));
    // Side by side, both halves share the width equally; in one column neither stretches.
    box()->setStretch(0, sideBySide ? 1 : 0);
    box()->setStretch(1, sideBySide ? 1 : 0);
    m_right->box()->setDesignSpacing(tablet ? 24 : 12);
    m_optionsColumn->box()->setDesignSpacing(tablet ? 16 : 12);
    nextButton()->setTablet(tablet);
    m_nav->setTablet(tablet);
    // Tiles, text and picture exist only after the first showQuestion, which builds them with the
    // current m_tablet, so they need updating only when the flag really changed.
    if (tabletChanged && m_shown) {
        for (QuizOptionTile *tile : std::as_const(m_tiles))
            tile->setTablet(tablet);
        if (m_text)
            m_text->setFontSize(tablet ? 36 : 22);
        if (m_picture)
            m_picture->setTablet(tablet);
    }
}

void QuizV2QuestionView::setInputs(const Inputs &inputs)
{
    // A question is new on the first call, on another index, or when the question itself differs,
    // so the same index with changed content also rebuilds.
    const bool newQuestion = !m_shown || inputs.index != m_inputs.index || inputs.question != m_inputs.question;
    m_inputs = inputs;
    if (newQuestion)
        showQuestion();
    else
        applySelection();
    applyButtons();
}

void QuizV2QuestionView::showQuestion()
{
    m_shown = true;
    const QuizV2Question &question = m_inputs.question;
    // The prompt: the picture (when the question has one) over the text, keyed by the question index.
    auto *prompt = new ScaledBox(QBoxLayout::TopToBottom);
    prompt->setAutoFillBackground(false);
    prompt->box()->setDesignMargins(8, m_tablet ? 40 : 24, 8, m_tablet ? 40 : 24);
    prompt->box()->setDesignSpacing(20);
    // Reset so that a question without a picture reports none through picture().
    m_picture = nullptr;
    if (question.imageUrl && !question.imageUrl->isEmpty()) {
        m_picture = new QuizV2QuestionPicture(*question.imageUrl, m_pictures, m_tablet);
        prompt->box()->addWidget(m_picture);
    }
    m_text = new AppText(question.text, AppTextVariant::headlineSmall);
    m_text->setObjectName(QStringLiteral("quizV2QuestionText"));
    m_text->setFontSize(m_tablet ? 36 : 22);
    m_text->setFontWeight(700);
    m_text->setLineHeight(1.45);
    m_text->setColor(QuizV2Palette::promptText());
    m_text->setTextAlign(Qt::AlignHCenter);
    prompt->box()->addWidget(m_text);
    m_fade->setChild(prompt);

    // The tile list and slide-in are emptied before the old wrapped tiles are deleted below.
    m_tiles.clear();
    m_slide->clear();
    // takeAt(0) is repeated until it returns null, deleting each item's widget and then the item
    // itself.
    while (QLayoutItem *item = m_optionsColumn->box()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < question.options.size(); ++i) {
        // Each tile captures its own index, so a tap reports that option's position to onSelect.
        auto *tile = new QuizOptionTile(i, question.options.at(i), false, m_tablet, [this, i] {
            if (m_actions.onSelect)
                m_actions.onSelect(i);
        });
        m_tiles << tile;
        m_optionsColumn->box()->addWidget(m_slide->wrap(tile, i));
    }
    applySelection();
    // The entrance restarts only after every tile is in place and the selection is marked.
    m_slide->restart();
}

void QuizV2QuestionView::applySelection()
{
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setSelected(m_inputs.selected && *m_inputs.selected == i);
}

void QuizV2QuestionView::applyButtons()
{
    nextButton()->setLastQuestion(m_inputs.isLast);
    nextButton()->setButtonEnabled(!m_inputs.isSubmitting);
    // While submitting, the arrow hides even when there is a previous question, and the next
    // button is disabled.
    if (m_inputs.hasPrevious && !m_inputs.isSubmitting)
        m_nav->setOnPrevious([this] {
            if (m_actions.onPrevious)
                m_actions.onPrevious();
        });
    else
        m_nav->setOnPrevious(nullptr);
}
