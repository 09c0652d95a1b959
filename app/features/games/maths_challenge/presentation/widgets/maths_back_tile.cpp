/*
 * Builds the back tile as a pressed container holding one arrow icon, with its edge colour, corner
 * radius, depth, name and tap set in the constructor; scaleChanged keeps it square at the size for
 * the present scale.
 */
#include "app/features/games/maths_challenge/presentation/widgets/maths_back_tile.h"

#include "app/features/games/maths_challenge/presentation/widgets/maths_palette.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_icons.h"

namespace {

QWidget *mathsBackTileArrow()
{
    auto *arrow = new AppIcon(AppIcons::backArrow, 28, MathsPalette::grey800());
    // Presses pass through the arrow to the tile beneath it, so a tap anywhere on the face reaches
    // the tile.
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    return arrow;
}

} // namespace

MathsBackTile::MathsBackTile(std::function<void()> onTap, QWidget *parent)
    : AppPressedContainer(mathsBackTileArrow(), MathsPalette::white(), parent)
{
    setShadowColor(MathsPalette::grey300());
    setRadius(14);
    setDepth(4);
    setAccessibleName(QStringLiteral("Back"));
    setOnTap(std::move(onTap));
    // Gives the tile its size at once instead of waiting for the first scale change.
    scaleChanged();
}

void MathsBackTile::scaleChanged()
{
    AppPressedContainer::scaleChanged();
    // 64 design units on a tablet and 48 otherwise, turned to pixels for both sides.
    const double side = pick(64, 48);
    setFixedSize(px(side), px(side));
}
