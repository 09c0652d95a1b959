#pragma once

#include <QColor>

// The ranking's own colours.
namespace RankingPalette {

inline QColor gold() { return QColor::fromRgba(0xFFFFD700); }
inline QColor silver() { return QColor::fromRgba(0xFFC0C0C0); }
inline QColor bronze() { return QColor::fromRgba(0xFFCD7F32); }
inline QColor blue() { return QColor::fromRgba(0xFF2196F3); }
inline QColor redAccent() { return QColor::fromRgba(0xFFFF5252); }
inline QColor orange() { return QColor::fromRgba(0xFFFF9800); }
inline QColor paleWhite() { return QColor::fromRgba(0xB3FFFFFF); }
inline QColor grey() { return QColor::fromRgba(0xFF9E9E9E); }
inline QColor lightBorder() { return QColor::fromRgba(0xFFE0E0E0); }

} // namespace RankingPalette
