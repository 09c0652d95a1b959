/*
 * Maps the puzzle screens' colour names onto shared app colours, and gives each block type a group
 * colour and an icon. groupColor puts the four move blocks in blue and the four jump blocks in
 * orange; the condition block and the pick-up block each get a colour of their own. symbol gives
 * every type a filled icon chosen by name.
 */
#pragma once

#include "app/core/theme/app_colors.h"
#include "app/features/games/zuno/domain/models/block_type.h"
#include "app/shared/widgets/typography/app_icons.h"

#include <QColor>

// The puzzle screens' own colours and block symbols: every chip of a block group shares its colour.
struct ZunoPalette {
    static QColor blue() { return AppColors::blue(); }
    static QColor blueLight() { return AppColors::blue50(); }
    static QColor orange() { return AppColors::orange(); }
    static QColor orangeLight() { return AppColors::orange50(); }
    static QColor indigo() { return AppColors::indigo(); }
    static QColor teal() { return AppColors::teal(); }
    static QColor green() { return AppColors::green(); }
    static QColor greenLight() { return AppColors::green50(); }
    static QColor amber() { return AppColors::amber(); }
    static QColor amberLight() { return AppColors::amber50(); }
    static QColor red() { return AppColors::red(); }
    static QColor pink() { return AppColors::pink400(); }
    static QColor pinkLight() { return AppColors::pink50(); }
    static QColor pinkEdge() { return AppColors::pink100(); }
    // "nearBlack" is the blue grey 900, not pure black.
    static QColor nearBlack() { return AppColors::blueGrey900(); }
    static QColor black() { return AppColors::black(); }
    static QColor grey50() { return AppColors::grey50(); }
    static QColor grey100() { return AppColors::grey100(); }
    static QColor grey200() { return AppColors::grey200(); }
    static QColor grey300() { return AppColors::grey300(); }
    static QColor grey400() { return AppColors::grey400(); }
    static QColor grey500() { return AppColors::grey500(); }
    static QColor grey600() { return AppColors::grey600(); }
    static QColor grey800() { return AppColors::grey800(); }
    static QColor grey900() { return AppColors::grey900(); }

    static QColor groupColor(BlockType type)
    {
        switch (type) {
        case BlockType::moveForward:
        case BlockType::moveDown:
        case BlockType::moveLeft:
        case BlockType::moveRight: return blue();
        case BlockType::jumpUp:
        case BlockType::jumpDown:
        case BlockType::jumpLeft:
        case BlockType::jumpRight: return orange();
        case BlockType::ifPathAhead: return indigo();
        case BlockType::pickUp: return teal();
        }
        // Reached only for a value outside the listed enumerators, such as an integer cast to
        // BlockType; such a value is drawn in the move group's blue.
        return blue();
    }

    static IconGlyph symbol(BlockType type)
    {
        // Every symbol uses the filled icon style; only the name differs from type to type.
        const auto icon = [](const char *name) { return IconGlyph{IconStyle::filled, QString::fromLatin1(name)}; };
        switch (type) {
        case BlockType::moveForward: return icon("arrow_upward");
        case BlockType::moveDown: return icon("arrow_downward");
        case BlockType::moveLeft: return icon("arrow_back");
        case BlockType::moveRight: return icon("arrow_forward");
        case BlockType::jumpUp: return icon("keyboard_double_arrow_up");
        case BlockType::jumpDown: return icon("keyboard_double_arrow_down");
        case BlockType::jumpLeft: return icon("keyboard_double_arrow_left");
        case BlockType::jumpRight: return icon("keyboard_double_arrow_right");
        case BlockType::ifPathAhead: return icon("question_mark");
        case BlockType::pickUp: return icon("pan_tool");
        }
        // As in groupColor, only a value outside the listed enumerators gets here, and it shows a
        // generic help icon.
        return icon("help");
    }
};
