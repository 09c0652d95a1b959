#include "app/features/games/maths_challenge/presentation/widgets/maths_difficulty_tile.h"

#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/typography/app_text.h"

MathsDifficultyTile::Look MathsDifficultyTile::lookOf(QuestionTier tier)
{
    switch (tier) {
    case QuestionTier::easy:
        return {QStringLiteral("🟢"), QStringLiteral("Easy"), QColor::fromRgba(0xFF10B981), QColor::fromRgba(0xFF047857)};
    case QuestionTier::medium:
        return {QStringLiteral("🟡"), QStringLiteral("Medium"), QColor::fromRgba(0xFFF59E0B), QColor::fromRgba(0xFFD97706)};
    case QuestionTier::hard:
        break;
    }
    return {QStringLiteral("🔴"), QStringLiteral("Hard"), QColor::fromRgba(0xFFEF4444), QColor::fromRgba(0xFFB91C1C)};
}

int MathsDifficultyTile::stepOf(QuestionTier tier)
{
    switch (tier) {
    case QuestionTier::easy:
        return 2;
    case QuestionTier::medium:
        return 5;
    case QuestionTier::hard:
        break;
    }
    return 8;
}

namespace {

QWidget *tileContent(const MathsDifficultyTile::Look &look, const QString &blurb)
{
    auto *row = new ScaledBox(QBoxLayout::LeftToRight);
    row->box()->setDesignSpacing(14);
    row->box()->addWidget(new AppText(look.emoji, AppTextVariant::headlineMedium), 0, Qt::AlignVCenter);
    auto *texts = new ScaledBox(QBoxLayout::TopToBottom);
    texts->box()->setDesignSpacing(2);
    auto *label = new AppText(look.label, AppTextVariant::titleLarge);
    label->setFontWeight(900);
    label->setColor(MathsPalette::white());
    texts->box()->addWidget(label);
    QColor soft = MathsPalette::white();
    soft.setAlphaF(0.85);
    auto *line = new AppText(blurb, AppTextVariant::bodyMedium);
    line->setColor(soft);
    line->setObjectName(QStringLiteral("difficultyBlurb"));
    texts->box()->addWidget(line);
    row->box()->addWidget(texts, 1);
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

} // namespace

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
