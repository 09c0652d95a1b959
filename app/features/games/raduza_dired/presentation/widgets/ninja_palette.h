#pragma once

#include "app/shared/widgets/typography/app_icons.h"

#include <QColor>

// The colours and icons of the Raduza Dired screens, in one place.
namespace ninja_palette {

inline QColor orange() { return QColor(0xFF9800); }
inline QColor amber() { return QColor(0xFFC107); }
inline QColor yellow() { return QColor(0xFFEB3B); }
inline QColor blue() { return QColor(0x2196F3); }
inline QColor green() { return QColor(0x4CAF50); }
inline QColor purple() { return QColor(0x9C27B0); }
inline QColor pink() { return QColor(0xE91E63); }
inline QColor red() { return QColor(0xF44336); }
inline QColor heart() { return QColor(0xE53935); }
inline QColor hudLabel() { return QColor(0xBDBDBD); }
inline QColor dimmed() { return QColor::fromRgbF(0, 0, 0, 0.87f); }
inline QColor darkCard() { return QColor(0x1E1E2C); }
inline QColor darkButton() { return QColor(0x424242); }
inline QColor cardText() { return QColor(0xBDBDBD); }

// Answer buttons by position, repeating from the fifth.
inline QColor answerColour(int index)
{
    static const QRgb colours[] = {0xFF9800, 0x2196F3, 0x4CAF50, 0x9C27B0};
    return QColor(colours[index % 4]);
}

// Home screen.
inline QColor headerFace() { return QColor(0xE8E0FF); }
inline QColor headerEdge() { return QColor(0xD2C7FA); }
inline QColor soloFace() { return QColor(0xD8B4FE); }
inline QColor soloEdge() { return QColor(0xA78BFA); }
inline QColor duelFace() { return QColor(0x93C5FD); }
inline QColor duelEdge() { return QColor(0x60A5FA); }
inline QColor pickerFace() { return QColor(0xF8F6F0); }
inline QColor parchment() { return QColor(0xFDFBF7); }
inline QColor wood() { return QColor(0x8B5A2B); }
inline QColor ink() { return QColor(0x4A2F13); }

inline const IconGlyph heartFilled{IconStyle::filled, QStringLiteral("favorite")};
inline const IconGlyph heartOutlined{IconStyle::filled, QStringLiteral("favorite_border")};

} // namespace ninja_palette
