/*
 * Builds a card with a title and three rows (base points, speed bonus, total), separated by thin
 * divider lines. Each row pairs a stack of labels on the left with a coloured points text on the
 * right, and the total row is larger and heavier. Point widgets and sub-labels are recorded while
 * the rows are built, so pointTexts and subLabels return them in row order.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_score_breakdown.h"

#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>

namespace {

// The thin line between two rows.
class QuizScoreBreakdownDivider : public ScaledWidget {
public:
    QuizScoreBreakdownDivider() { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }
    // The width is only nominal because the divider expands sideways; the height is one scaled
    // pixel but never below 1, so the line stays visible at small scales.
    QSize sizeHint() const override { return QSize(px(10), std::max(1, px(1))); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QuizPalette::black(0.08));
    }
};

} // namespace

QuizScoreBreakdown::QuizScoreBreakdown(const QString &correctText, int basePoints, int speedBonus, int totalPoints,
                                       bool tablet, QWidget *parent)
    : ScaledBox(QBoxLayout::TopToBottom, parent)
{
    setObjectName(QStringLiteral("quizScoreBreakdown"));
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->box()->setDesignSpacing(tablet ? 14 : 10);
    auto *title = new AppText(QStringLiteral("Score Breakdown"), AppTextVariant::titleLarge);
    title->setFontWeight(800);
    title->setColor(QuizPalette::navy());
    column->box()->addWidget(title);
    struct Row {
        QString label, sub, points;
        QColor color;
        bool total;
    };
    // For example basePoints 80, speedBonus 12 and totalPoints 92 give "80 pts", "+12 pts" and "92
    // pts"; the total is shown as passed in, not summed here.
    const Row rows[] = {
        {QStringLiteral("Correct answers"), correctText, QStringLiteral("%1 pts").arg(basePoints), QuizPalette::teal(),
         false},
        {QStringLiteral("Speed bonus"), QStringLiteral("Time remaining bonus"), QStringLiteral("+%1 pts").arg(speedBonus),
         QuizPalette::amber(), false},
        {QStringLiteral("Total Score"), QString(), QStringLiteral("%1 pts").arg(totalPoints), QuizPalette::green(), true},
    };
    // A divider goes before every row but the first, so three rows get two dividers.
    bool first = true;
    for (const Row &r : rows) {
        if (!first)
            column->box()->addWidget(new QuizScoreBreakdownDivider);
        first = false;
        auto *line = new ScaledBox(QBoxLayout::LeftToRight);
        auto *labels = new ScaledBox(QBoxLayout::TopToBottom);
        labels->box()->setDesignSpacing(2);
        auto *label = new AppText(r.label, AppTextVariant::titleMedium);
        label->setFontSize(r.total ? (tablet ? 22 : 15) : (tablet ? 18 : 14));
        label->setFontWeight(r.total ? 800 : 600);
        label->setColor(r.total ? QuizPalette::navy() : QuizPalette::nearBlack());
        labels->box()->addWidget(label);
        if (!r.sub.isEmpty()) {
            auto *sub = new AppText(r.sub, AppTextVariant::bodySmall);
            sub->setColor(QuizPalette::grey());
            labels->box()->addWidget(sub);
        }
        // Recorded even when empty, so subLabels has one entry per row and its indexes match
        // pointTexts.
        m_subLabels << r.sub;
        // Stretch 1 lets the labels take the spare width, which pushes the points to the right
        // edge.
        line->box()->addWidget(labels, 1, Qt::AlignVCenter);
        auto *points = new AppText(r.points, AppTextVariant::titleLarge);
        points->setFontSize(r.total ? (tablet ? 26 : 18) : (tablet ? 20 : 15));
        points->setFontWeight(800);
        points->setColor(r.color);
        line->box()->addWidget(points, 0, Qt::AlignVCenter);
        m_points << points;
        column->box()->addWidget(line);
    }
    // The whole column becomes the card's content, and the card is this box's only child.
    auto *card = new AppPressedContainer(column, QuizPalette::card());
    card->setShadowColor(QuizPalette::lightGrey());
    card->setRadius(20);
    card->setPadding(tablet ? QMarginsF(28, 24, 28, 24) : QMarginsF(18, 16, 18, 16));
    box()->addWidget(card);
}

QStringList QuizScoreBreakdown::pointTexts() const
{
    QStringList out;
    for (const AppText *p : m_points)
        out << p->text();
    return out;
}

QStringList QuizScoreBreakdown::subLabels() const { return m_subLabels; }
