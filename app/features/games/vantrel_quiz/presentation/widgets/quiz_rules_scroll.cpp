/*
 * Lays out a heading, a subheading and four numbered rules in one column, then hands that column
 * to a DecorativeScroll, which is the only widget in this outer box. The tablet flag changes only
 * the spacing, the pen's size and the scroll's margins. The scroll is kept in a field so scroll()
 * can return it.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_rules_scroll.h"

#include "app/features/games/vantrel_quiz/presentation/theme/quiz_palette.h"
#include "app/shared/widgets/game/game_rule_item.h"
#include "app/shared/widgets/painting/decorative_scroll.h"
#include "app/shared/widgets/typography/app_text.h"

QuizRulesScroll::QuizRulesScroll(bool tablet, QWidget *parent) : ScaledBox(QBoxLayout::TopToBottom, parent)
{
    setObjectName(QStringLiteral("quizRulesScroll"));
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->box()->setDesignSpacing(tablet ? 20 : 12);
    // The heading's ink and the subheading's wood colours come from the same default set the
    // scroll is given, so the text matches the parchment.
    DecorativeScroll::Colors colors;
    auto *heading = new AppText(QStringLiteral("KNOWLEDGE SCROLL"), AppTextVariant::titleLarge);
    heading->setFontFamily(QStringLiteral("din_rounded"));
    heading->setFontWeight(700);
    heading->setColor(colors.ink);
    column->box()->addWidget(heading);
    auto *sub = new AppText(QStringLiteral("Read carefully before you begin"), AppTextVariant::titleSmall);
    sub->setFontWeight(700);
    sub->setColor(colors.wood);
    column->box()->addWidget(sub);
    struct Rule {
        const char *number, *title, *text;
    };
    const Rule rules[] = {
        {"1", "One Attempt Only", "You get one shot per week. The competition closes after your first submission."},
        {"2", "Choose Wisely",
         "Tap any option to select it. You can change your choice before hitting Next \u2014 once submitted, it's final."},
        {"3", "Beat the Clock",
         "The quiz auto-submits when the countdown expires. Stay focused and don't let time run out!"},
        {"4", "No Abandoning", "Leaving mid-quiz forfeits your attempt. You won't be able to retake it this week."},
    };
    for (const Rule &r : rules) {
        QWidget *trailing = nullptr;
        // Only the fourth rule gets a trailing pen emoji; the test compares the number text, so
        // renumbering the rules moves or drops the pen.
        if (QString::fromLatin1(r.number) == QStringLiteral("4")) {
            auto *pen = new AppText(QString::fromUtf8("\U0001F58A\uFE0F"), AppTextVariant::titleLarge);
            pen->setFontSize(tablet ? 36 : 24);
            trailing = pen;
        }
        column->box()->addWidget(new GameRuleItem(QString::fromUtf8(r.number), QString::fromUtf8(r.title),
                                                  QString::fromUtf8(r.text), QuizPalette::brown900(),
                                                  QuizPalette::brown700(), trailing));
    }
    // The column is given to the scroll rather than added to this box, so the rules sit inside the
    // parchment with these margins around them.
    m_scroll = new DecorativeScroll(column, colors, tablet ? QMarginsF(64, 48, 64, 48) : QMarginsF(42, 32, 42, 32), 1200);
    box()->addWidget(m_scroll);
}
