/*
 * Builds the weekly leaderboard card: a trophy heading followed by one row per entry of the
 * result, stopping after maxRows. Each row shows the rank in a colour from rankColor, the name
 * from nameText above the school, and the points. Rows for the current player are painted with a
 * green tint and border and use green text. The number of rows built is kept in m_rows for
 * rowCount.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_leaderboard.h"

#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>

namespace {

// One ranked row: a faint grey panel, or a green one with a border for the learner.
class QuizLeaderboardRow : public ScaledBox {
public:
    // The flag only chooses how the row paints its panel; the content is added by the leaderboard.
    explicit QuizLeaderboardRow(bool mine) : ScaledBox(QBoxLayout::LeftToRight), m_mine(mine) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Only the learner's row gets an outline; other rows have no pen and a faint black fill.
        p.setPen(m_mine ? QPen(AppColors::withOpacity(QuizPalette::green(), 0.4), 1) : QPen(Qt::NoPen));
        p.setBrush(m_mine ? AppColors::withOpacity(QuizPalette::green(), 0.08) : QuizPalette::black(0.02));
        // The half-pixel inset keeps the 1-pixel outline inside the widget so its edge is not
        // clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), pxf(12), pxf(12));
    }

private:
    bool m_mine;
};

} // namespace

QuizLeaderboard::QuizLeaderboard(const QuizResult &result, bool tablet, QWidget *parent)
    : ScaledBox(QBoxLayout::TopToBottom, parent)
{
    setObjectName(QStringLiteral("quizLeaderboard"));
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->box()->setDesignSpacing(tablet ? 16 : 10);
    auto *heading = new ScaledBox(QBoxLayout::LeftToRight);
    heading->box()->setDesignSpacing(8);
    heading->box()->addWidget(new AppIcon(QStringLiteral("emoji_events"), tablet ? 28 : 22, QuizPalette::amber()), 0,
                              Qt::AlignVCenter);
    auto *title = new AppText(QStringLiteral("Weekly Leaderboard"), AppTextVariant::titleLarge);
    title->setFontWeight(800);
    title->setColor(QuizPalette::navy());
    heading->box()->addWidget(title, 1, Qt::AlignVCenter);
    column->box()->addWidget(heading);
    // Entries are shown in the order received and are not sorted here.
    for (const vantrel_quiz::LeaderboardEntry &entry : result.topEntries) {
        // The limit is checked before counting, so m_rows stops at maxRows. A shorter list gives
        // fewer rows, and an empty one leaves only the heading.
        if (m_rows == maxRows)
            break;
        ++m_rows;
        auto *row = new QuizLeaderboardRow(entry.isCurrentPlayer);
        row->setObjectName(QStringLiteral("quizLeaderboardRow"));
        row->box()->setDesignMargins(12, 8, 12, 8);
        row->box()->setDesignSpacing(12);
        auto *rank = new AppText(QStringLiteral("#%1").arg(entry.rank), AppTextVariant::titleMedium);
        rank->setFontWeight(800);
        rank->setColor(rankColor(entry.rank));
        row->box()->addWidget(rank, 0, Qt::AlignVCenter);
        auto *names = new ScaledBox(QBoxLayout::TopToBottom);
        auto *name = new AppText(nameText(entry), AppTextVariant::titleSmall);
        name->setFontWeight(700);
        name->setColor(entry.isCurrentPlayer ? QuizPalette::green() : QuizPalette::nearBlack());
        names->box()->addWidget(name);
        // An empty school becomes a single space, so the second line keeps its height and all rows
        // stay the same size.
        auto *school = new AppText(entry.school.isEmpty() ? QStringLiteral(" ") : entry.school, AppTextVariant::bodySmall);
        school->setColor(QuizPalette::grey());
        names->box()->addWidget(school);
        row->box()->addWidget(names, 1, Qt::AlignVCenter);
        // For example, a totalScore of 1250 shows as "1250 pts".
        auto *points = new AppText(QStringLiteral("%1 pts").arg(entry.totalScore), AppTextVariant::titleSmall);
        points->setFontWeight(800);
        points->setColor(entry.isCurrentPlayer ? QuizPalette::green() : QuizPalette::nearBlack());
        row->box()->addWidget(points, 0, Qt::AlignVCenter);
        column->box()->addWidget(row);
    }
    auto *card = new AppPressedContainer(column, QuizPalette::card());
    card->setShadowColor(QuizPalette::lightGrey());
    card->setRadius(20);
    card->setPadding(tablet ? QMarginsF(24, 20, 24, 20) : QMarginsF(16, 14, 16, 14));
    box()->addWidget(card);
}

QColor QuizLeaderboard::rankColor(qint64 rank)
{
    // Any rank other than 1, 2 or 3, including zero or negative values, falls through to grey.
    switch (rank) {
    case 1: return QuizPalette::firstPlace();
    case 2: return QuizPalette::silver();
    case 3: return QuizPalette::bronze();
    default: return QuizPalette::grey();
    }
}

QString QuizLeaderboard::nameText(const vantrel_quiz::LeaderboardEntry &entry)
{
    // Only the current player's name gets the suffix; every other name is returned unchanged.
    return entry.isCurrentPlayer ? entry.displayName + QStringLiteral(" (You)") : entry.displayName;
}
