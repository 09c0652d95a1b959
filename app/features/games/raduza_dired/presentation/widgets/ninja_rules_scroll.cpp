/*
 * Builds the rules panel: a heading, a motto and two numbered rule items stacked in a scaled
 * column, then handed to a DecorativeScroll in parchment, wood and ink colours. The tablet flag
 * picks larger font sizes throughout.
 */
#include "app/features/games/raduza_dired/presentation/widgets/ninja_rules_scroll.h"

#include "app/features/games/raduza_dired/presentation/widgets/ninja_palette.h"
#include "app/shared/widgets/game/game_rule_item.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/painting/decorative_scroll.h"
#include "app/shared/widgets/typography/app_text.h"

NinjaRulesScroll::NinjaRulesScroll(bool tablet, QWidget *parent) : ScaledWidget(parent)
{
    auto *content = new ScaledBox(QBoxLayout::TopToBottom);
    content->box()->setDesignSpacing(12);
    auto *heading = new AppText(QStringLiteral("NINJA SCROLL"), AppTextVariant::headlineMedium);
    heading->setFontFamily(QStringLiteral("din_rounded"));
    // Phone sizes are less than half the tablet ones: 14 against 32 for the heading, and 11
    // against 22 for the motto.
    heading->setFontSize(tablet ? 32 : 14);
    heading->setFontWeight(700);
    heading->setColor(ninja_palette::ink());
    heading->setTextAlign(Qt::AlignHCenter);
    content->box()->addWidget(heading);
    auto *line = new AppText(QStringLiteral("Follow the way of the mathematical blade"), AppTextVariant::titleMedium);
    line->setFontSize(tablet ? 22 : 11);
    line->setFontWeight(700);
    line->setColor(ninja_palette::wood());
    line->setTextAlign(Qt::AlignHCenter);
    content->box()->addWidget(line);
    content->box()->addDesignSpacing(8);
    content->box()->addWidget(new GameRuleItem(QStringLiteral("1"), QStringLiteral("Solve the Equation"),
                                               QStringLiteral("Look at the target equation at the top of your screen."),
                                               ninja_palette::ink(), ninja_palette::wood()));
    // An extra widget passed to the second rule item; its emoji text is sized 36 on tablet and 24
    // otherwise.
    auto *pen = new AppText(QStringLiteral("\U0001F58A\uFE0F"), AppTextVariant::titleMedium);
    pen->setFontSize(tablet ? 36 : 24);
    content->box()->addWidget(new GameRuleItem(
        QStringLiteral("2"), QStringLiteral("Slash Quick!"),
        QStringLiteral("Slice correct falling numbers before they touch the ground."), ninja_palette::ink(),
        ninja_palette::wood(), pen));

    DecorativeScroll::Colors colours;
    colours.parchment = ninja_palette::parchment();
    colours.wood = ninja_palette::wood();
    colours.ink = ninja_palette::ink();
    // Margins of 36 across and 28 down, in design units, sit between the scroll's edges and its
    // content.
    m_scroll = new DecorativeScroll(content, colours, QMarginsF(36, 28, 36, 28), 1200);
    auto *box = new DesignBox(QBoxLayout::TopToBottom, this);
    // No margins, so the scroll fills the whole widget.
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_scroll);
}
