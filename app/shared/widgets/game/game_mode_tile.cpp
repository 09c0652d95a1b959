/*
 * Builds a mode tile: a vertical box of picture, title and line is made transparent to the mouse
 * and wrapped in a pressable container. The container gets the tile's face and edge colours, a
 * fixed radius, depth and padding, the title as its accessible name, and the tap handler. The
 * returned container is created with the given parent.
 */
#include "app/shared/widgets/game/game_mode_tile.h"

#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/images/asset_image.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/typography/styled_text.h"

AppPressedContainer *makeGameModeTile(const GameModeTile &tile, std::function<void()> onTap, QWidget *parent)
{
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->box()->setDesignSpacing(6);
    // The tablet flag chooses between 150 and 100 for the picture.
    auto *image = new AssetImage(tile.picture, tile.tablet ? 150 : 100);
    image->setObjectName(QStringLiteral("modePicture"));
    column->box()->addWidget(image, 0, Qt::AlignHCenter);
    column->box()->addWidget(styledText(tile.title, {.variant = AppTextVariant::titleLarge,
                                                     .size = tile.titleSize,
                                                     .weight = 900,
                                                     .colour = tile.titleColour,
                                                     .align = Qt::AlignHCenter,
                                                     .maxLines = 1}));
    column->box()->addWidget(styledText(
        tile.line, {.variant = AppTextVariant::bodyMedium, .colour = tile.lineColour, .align = Qt::AlignHCenter}));
    // The column ignores the mouse so that presses land on the container around it.
    column->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *pressable = new AppPressedContainer(column, tile.face, parent);
    pressable->setShadowColor(tile.edge);
    pressable->setRadius(24);
    pressable->setDepth(6);
    pressable->setPadding(QMarginsF(12, 16, 12, 16));
    pressable->setAccessibleName(tile.title);
    // The handler is moved into the container, so the tile owns its only copy.
    pressable->setOnTap(std::move(onTap));
    return pressable;
}
