/*
 * Lists the learner's answered questions as cards under a heading. QuizV2ResultsRules matches
 * review items to questions, and the list builds one card per pair, numbered from 1. With no pairs
 * the widget hides and holds nothing. Each card shows the numbered question, the learner's answer
 * in the verdict's colour, the correct answer only when the verdict is wrong, and any explanation.
 * The card keeps these texts in order for cardTexts.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_review_list.h"

#include "app/core/theme/app_colors.h"
#include "app/features/games/vantrel_quiz/presentation/utils/quiz_v2_results_rules.h"
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_v2_palette.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>

namespace {

// One answered question: a white card edged in its verdict's colour.
class QuizV2ReviewCard : public ScaledBox {
public:
    QuizV2ReviewCard(int number, const QuizV2ReviewItem &item, const QuizV2Question &question)
        : ScaledBox(QBoxLayout::TopToBottom), m_correct(QuizV2ResultsRules::isCorrect(item))
    {
        setAutoFillBackground(false);
        setObjectName(QStringLiteral("quizV2ReviewCard_") + question.id);
        box()->setDesignMargins(16);
        box()->setDesignSpacing(6);
        // For example, number 3 and the text "Capital?" give "3. Capital?".
        auto *title = add(QString::number(number) + QStringLiteral(". ") + question.text, 700, AppColors::grey900());
        title->setLineHeight(1.4);
        add(QuizV2ResultsRules::yourAnswerText(item, question), 600, color());
        if (!m_correct)
            add(QuizV2ResultsRules::correctAnswerText(item, question), 600, QuizV2Palette::correctGreen());
        // An absent or empty explanation adds no line, so texts() holds two entries for a correct
        // answer without one and four for a wrong answer with one.
        if (item.explanation && !item.explanation->isEmpty()) {
            AppText *explanation = add(*item.explanation, 400, QuizV2Palette::slate());
            explanation->setLineHeight(1.4);
        }
    }
    bool isCorrect() const { return m_correct; }
    QStringList texts() const
    {
        QStringList out;
        for (const AppText *t : m_texts)
            out << t->text();
        return out;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The border stays at least one device pixel wide when the scale makes pxf(1) smaller.
        const double border = std::max(1.0, pxf(1));
        p.setPen(QPen(AppColors::withOpacity(color(), 0.35), border));
        p.setBrush(AppColors::white());
        // The rectangle is inset by half the pen width so the stroke, centred on the path, stays
        // inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), pxf(16), pxf(16));
    }

private:
    bool m_correct;
    QList<AppText *> m_texts;
    QColor color() const { return m_correct ? QuizV2Palette::correctGreen() : QuizV2Palette::wrongRed(); }
    // Each added line is recorded in m_texts in layout order, which is the order texts() returns.
    AppText *add(const QString &text, int weight, const QColor &colour)
    {
        auto *t = new AppText(text, AppTextVariant::bodyMedium);
        t->setFontWeight(weight);
        t->setColor(colour);
        box()->addWidget(t);
        m_texts << t;
        return t;
    }
};

} // namespace

QuizV2ReviewList::QuizV2ReviewList(const QList<QuizV2ReviewItem> &review, const QList<QuizV2Question> &questions, QWidget *parent)
    : ScaledBox(QBoxLayout::TopToBottom, parent)
{
    setObjectName(QStringLiteral("quizV2ReviewList"));
    setAutoFillBackground(false);
    const auto pairs = QuizV2ResultsRules::reviewPairs(review, questions);
    if (pairs.isEmpty()) {
        hide();
        return;
    }
    auto *heading = new AppText(QStringLiteral("Review your answers"), AppTextVariant::titleMedium);
    heading->setFontSize(17);
    heading->setFontWeight(800);
    box()->addWidget(heading);
    box()->addDesignSpacing(12);
    for (int i = 0; i < pairs.size(); ++i) {
        auto *card = new QuizV2ReviewCard(i + 1, pairs.at(i).first, pairs.at(i).second);
        m_cards << card;
        box()->addWidget(card);
        // Spacing follows every card, including the last.
        box()->addDesignSpacing(12);
    }
}

// The cast holds because m_cards receives only QuizV2ReviewCard objects. i must be below the card
// count, and a hidden, empty list has no valid index.
QStringList QuizV2ReviewList::cardTexts(int i) const { return static_cast<QuizV2ReviewCard *>(m_cards.at(i))->texts(); }

bool QuizV2ReviewList::isCardCorrect(int i) const { return static_cast<QuizV2ReviewCard *>(m_cards.at(i))->isCorrect(); }
