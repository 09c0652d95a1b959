/*
 * Builds a row of three tiles, one each for correct answers, accuracy and time taken. Each tile is
 * a card holding an icon, a bold coloured value and a grey label. The value texts are kept in the
 * order they are built, so values() reads them back as shown.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_stats_row.h"

#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <algorithm>

QuizStatsRow::QuizStatsRow(int correct, int questionCount, int accuracy, int secondsTaken, bool tablet,
                           QWidget *parent)
    : ScaledBox(QBoxLayout::LeftToRight, parent)
{
    setObjectName(QStringLiteral("quizStatsRow"));
    box()->setDesignSpacing(tablet ? 16 : 10);
    struct Tile {
        QString icon, value, label;
        QColor color;
    };
    // For example 7 of 10 correct, 70 % and 185 seconds give "7/10", "70%" and "3m 5s".
    const Tile tiles[] = {
        {QStringLiteral("check_circle"), QStringLiteral("%1/%2").arg(correct).arg(questionCount),
         QStringLiteral("Correct"), QuizPalette::teal()},
        {QStringLiteral("gps_fixed"), QStringLiteral("%1%").arg(accuracy), QStringLiteral("Accuracy"),
         QuizPalette::amber()},
        {QStringLiteral("timer"), timeText(secondsTaken), QStringLiteral("Time Taken"), QuizPalette::red()},
    };
    for (const Tile &t : tiles) {
        auto *column = new ScaledBox(QBoxLayout::TopToBottom);
        column->box()->setDesignSpacing(6);
        column->box()->addWidget(new AppIcon(t.icon, tablet ? 30 : 22, t.color), 0, Qt::AlignHCenter);
        auto *value = new AppText(t.value, AppTextVariant::titleLarge);
        value->setFontWeight(800);
        value->setFontSize(tablet ? 26 : 18);
        value->setColor(t.color);
        value->setTextAlign(Qt::AlignHCenter);
        column->box()->addWidget(value);
        // Only the value texts are kept; the icons and labels are owned by the layout alone.
        m_values << value;
        auto *label = new AppText(t.label, AppTextVariant::bodySmall);
        label->setColor(QuizPalette::grey());
        label->setTextAlign(Qt::AlignHCenter);
        column->box()->addWidget(label);
        auto *card = new AppPressedContainer(column, QuizPalette::card());
        card->setShadowColor(QuizPalette::lightGrey());
        card->setRadius(18);
        card->setPadding(tablet ? QMarginsF(12, 18, 12, 18) : QMarginsF(8, 12, 8, 12));
        // Stretch 1 on every card shares the row's width equally among the three tiles.
        box()->addWidget(card, 1);
    }
}

QString QuizStatsRow::timeText(int seconds)
{
    // Negative input is clamped to zero, which shows "0m 0s".
    const int s = std::max(0, seconds);
    return QStringLiteral("%1m %2s").arg(s / 60).arg(s % 60);
}

QStringList QuizStatsRow::values() const
{
    QStringList out;
    for (const AppText *v : m_values)
        out << v->text();
    return out;
}
