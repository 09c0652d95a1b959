/*
 * Builds a capsule label as a horizontal box holding an optional icon and bold text, both in the
 * look's colour, with the tint painted behind. The tint is worked out once from the look's colour
 * and opacity when the pill is built, so it does not follow later changes to that look.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_pill.h"

#include "app/core/theme/app_colors.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>

QuizPill::QuizPill(const QString &text, const QuizPillLook &look)
    : ScaledBox(QBoxLayout::LeftToRight), m_tint(AppColors::withOpacity(look.color, look.tintOpacity))
{
    box()->setDesignMargins(look.padding.left(), look.padding.top(), look.padding.right(), look.padding.bottom());
    box()->setDesignSpacing(8);
    if (!look.icon.isEmpty())
        box()->addWidget(new AppIcon(look.icon, look.iconSize, look.color), 0, Qt::AlignVCenter);
    auto *label = new AppText(text, look.variant);
    label->setObjectName(look.labelName);
    label->setFontWeight(700);
    if (look.fontSize)
        label->setFontSize(*look.fontSize);
    label->setColor(look.color);
    box()->addWidget(label, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void QuizPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_tint);
    // The radius is half the height, so both ends are semicircles whatever the width.
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
}
