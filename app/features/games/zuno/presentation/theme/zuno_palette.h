#pragma once

#include "app/features/games/zuno/domain/models/block_type.h"
#include "app/shared/widgets/typography/app_icons.h"

#include <QColor>

// The puzzle screens' own colours and block symbols: every chip of a block group shares its colour.
struct ZunoPalette {
    static QColor blue() { return QColor::fromRgba(0xFF2196F3); }
    static QColor blueLight() { return QColor::fromRgba(0xFFE3F2FD); }
    static QColor orange() { return QColor::fromRgba(0xFFFF9800); }
    static QColor orangeLight() { return QColor::fromRgba(0xFFFFF3E0); }
    static QColor indigo() { return QColor::fromRgba(0xFF3F51B5); }
    static QColor teal() { return QColor::fromRgba(0xFF009688); }
    static QColor green() { return QColor::fromRgba(0xFF4CAF50); }
    static QColor greenLight() { return QColor::fromRgba(0xFFE8F5E9); }
    static QColor amber() { return QColor::fromRgba(0xFFFFC107); }
    static QColor amberLight() { return QColor::fromRgba(0xFFFFF8E1); }
    static QColor red() { return QColor::fromRgba(0xFFF44336); }
    static QColor pink() { return QColor::fromRgba(0xFFEC407A); }
    static QColor pinkLight() { return QColor::fromRgba(0xFFFCE4EC); }
    static QColor pinkEdge() { return QColor::fromRgba(0xFFF8BBD0); }
    static QColor nearBlack() { return QColor::fromRgba(0xFF263238); }
    static QColor black() { return QColor::fromRgba(0xFF000000); }
    static QColor grey50() { return QColor::fromRgba(0xFFFAFAFA); }
    static QColor grey100() { return QColor::fromRgba(0xFFF5F5F5); }
    static QColor grey200() { return QColor::fromRgba(0xFFEEEEEE); }
    static QColor grey300() { return QColor::fromRgba(0xFFE0E0E0); }
    static QColor grey400() { return QColor::fromRgba(0xFFBDBDBD); }
    static QColor grey500() { return QColor::fromRgba(0xFF9E9E9E); }
    static QColor grey600() { return QColor::fromRgba(0xFF757575); }
    static QColor grey800() { return QColor::fromRgba(0xFF424242); }
    static QColor grey900() { return QColor::fromRgba(0xFF212121); }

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
        return blue();
    }

    static IconGlyph symbol(BlockType type)
    {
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
        return icon("help");
    }
};
