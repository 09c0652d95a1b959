/*
 * Builds an AppText for a look; each empty optional in the look is passed on, leaving that figure
 * to the theme style.
 */
#include "app/shared/widgets/typography/styled_text.h"

AppText *styledText(const QString &text, const AppTextLook &look, QWidget *parent)
{
    auto *t = new AppText(text, look.variant, parent);
    t->setFontSize(look.size);
    t->setFontWeight(look.weight);
    t->setColor(look.colour);
    t->setTextAlign(look.align);
    t->setMaxLines(look.maxLines);
    return t;
}
