/*
 * Builds the maths challenge's rules panel. A free function assembles a vertical column: a title,
 * a motto and two numbered rule items, all coloured from a default DecorativeScroll palette. The
 * MathsRulesScroll constructor hands that column to its DecorativeScroll base together with
 * default colours, fixed margins and a duration of 1200.
 */
#include "app/features/games/maths_challenge/presentation/widgets/maths_rules_scroll.h"

#include "app/shared/widgets/game/game_rule_item.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/typography/app_text.h"

namespace {

QWidget *rulesContent()
{
    // A default-constructed palette, so the text colours here match the Colors{} the constructor
    // passes to the scroll.
    const DecorativeScroll::Colors browns;
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->box()->setDesignSpacing(6);
    auto *title = new AppText(QStringLiteral("CHALLENGE SCROLL"), AppTextVariant::titleLarge);
    title->setFontWeight(700);
    title->setFontFamily(QStringLiteral("din_rounded"));
    title->setColor(browns.ink);
    title->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(title);
    auto *motto = new AppText(QStringLiteral("Master the art of mathematical speed"), AppTextVariant::bodyMedium);
    motto->setColor(browns.wood);
    motto->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(motto);
    column->box()->addDesignSpacing(12);
    column->box()->addWidget(new GameRuleItem(QStringLiteral("1"), QStringLiteral("Read the Question"),
                                              QStringLiteral("A maths question appears at the top of your screen."),
                                              browns.ink, browns.wood));
    column->box()->addDesignSpacing(8);
    // The pen glyph is passed into the second rule item; the first rule gets none.
    auto *pen = new AppText(QStringLiteral("🖊️"), AppTextVariant::headlineMedium);
    pen->setFontSize(34);
    column->box()->addWidget(new GameRuleItem(QStringLiteral("2"), QStringLiteral("Tap the Answer Fast!"),
                                              QStringLiteral("Select the correct answer before the timer runs out."),
                                              browns.ink, browns.wood, pen));
    return column;
}

} // namespace

// The column is created without a parent and handed straight to the DecorativeScroll base while
// that base is being constructed.
MathsRulesScroll::MathsRulesScroll(QWidget *parent)
    : DecorativeScroll(rulesContent(), Colors{}, QMarginsF(32, 28, 32, 28), 1200, parent)
{
    setObjectName(QStringLiteral("mathsRulesScroll"));
}
