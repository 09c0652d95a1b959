/*
 * Gives each question tier its look and its starting step, and builds the tier's tile: a pressed
 * container whose face and edge take the tier's colours, holding a row with the emoji beside a
 * column of the bold label over the blurb. The tile keeps its tier and blurb so they can be read
 * back, and a tap runs the owner's callback.
 */
#include "app/features/games/maths_challenge/presentation/widgets/maths_difficulty_tile.h"

#include "app/core/theme/app_colors.h"
#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/typography/app_text.h"

MathsDifficultyTile::Look MathsDifficultyTile::lookOf(QuestionTier tier)
{
    switch (tier) {
    case QuestionTier::easy:
        return {QStringLiteral("🟢"), QStringLiteral("Easy"), AppColors::emerald500(), AppColors::emerald700()};
    case QuestionTier::medium:
        return {QStringLiteral("🟡"), QStringLiteral("Medium"), AppColors::honey500(), AppColors::honey600()};
    case QuestionTier::hard:
        // Hard breaks out to the return below, so any value outside the three cases also gets the
        // red Hard look.
        break;
    }
    return {QStringLiteral("🔴"), QStringLiteral("Hard"), AppColors::crimson500(), AppColors::crimson700()};
}

// The tiers start three steps apart: easy at 2, medium at 5, hard at 8.
int MathsDifficultyTile::stepOf(QuestionTier tier)
{
    switch (tier) {
    case QuestionTier::easy:
        return 2;
    case QuestionTier::medium:
        return 5;
    case QuestionTier::hard:
        // As in lookOf, hard and any value beyond the cases start at step 8.
        break;
    }
    return 8;
}

namespace {

QWidget *tileContent(const MathsDifficultyTile::Look &look, const QString &blurb)
{
    auto *row = new ScaledBox(QBoxLayout::LeftToRight);
    row->box()->setDesignSpacing(14);
    auto *emoji = new AppText(look.emoji, AppTextVariant::headlineMedium);
    KitAccessibility::hide(emoji); // a coloured dot beside the label: a picture, not words
    row->box()->addWidget(emoji, 0, Qt::AlignVCenter);
    auto *texts = new ScaledBox(QBoxLayout::TopToBottom);
    texts->box()->setDesignSpacing(2);
    auto *label = new AppText(look.label, AppTextVariant::titleLarge);
    label->setFontWeight(900);
    label->setColor(MathsPalette::white());
    texts->box()->addWidget(label);
    // The blurb uses white at 85% opacity, a little softer than the label above it.
    QColor soft = MathsPalette::white();
    soft.setAlphaF(0.85);
    auto *line = new AppText(blurb, AppTextVariant::bodyMedium);
    line->setColor(soft);
    line->setObjectName(QStringLiteral("difficultyBlurb"));
    texts->box()->addWidget(line);
    // A stretch of 1 gives the text column all the width left after the emoji.
    row->box()->addWidget(texts, 1);
    // Presses fall through the whole content row to the container, which handles the tap.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

} // namespace

// lookOf builds a fresh Look from the tier alone on each call, so the face, edge and label taken
// here always agree.
MathsDifficultyTile::MathsDifficultyTile(QuestionTier tier, const QString &blurb, std::function<void()> onTap, QWidget *parent)
    : AppPressedContainer(tileContent(lookOf(tier), blurb), lookOf(tier).face, parent), m_tier(tier), m_blurb(blurb)
{
    setShadowColor(lookOf(tier).edge);
    setRadius(20);
    setDepth(5);
    setPadding(QMarginsF(18, 14, 18, 14));
    setAccessibleName(lookOf(tier).label);
    setObjectName(questionTierName(tier));
    setOnTap(std::move(onTap));
}
