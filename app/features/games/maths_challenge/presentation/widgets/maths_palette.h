#pragma once

#include <QColor>

// The shades of the maths pages: the standard material palette entries the answer looks, the timer and the
// results name, and the hub's tile colours.
namespace MathsPalette {
inline QColor green500() { return QColor::fromRgba(0xFF4CAF50); }
inline QColor green900() { return QColor::fromRgba(0xFF1B5E20); }
inline QColor red500() { return QColor::fromRgba(0xFFF44336); }
inline QColor red900() { return QColor::fromRgba(0xFFB71C1C); }
inline QColor red50() { return QColor::fromRgba(0xFFFFEBEE); }
inline QColor grey100() { return QColor::fromRgba(0xFFF5F5F5); }
inline QColor grey200() { return QColor::fromRgba(0xFFEEEEEE); }
inline QColor grey300() { return QColor::fromRgba(0xFFE0E0E0); }
inline QColor grey500() { return QColor::fromRgba(0xFF9E9E9E); }
inline QColor grey600() { return QColor::fromRgba(0xFF757575); }
inline QColor grey800() { return QColor::fromRgba(0xFF424242); }
inline QColor blue500() { return QColor::fromRgba(0xFF2196F3); }
inline QColor blue600() { return QColor::fromRgba(0xFF1E88E5); }
inline QColor blue900() { return QColor::fromRgba(0xFF0D47A1); }
inline QColor amber() { return QColor::fromRgba(0xFFFFC107); }
inline QColor amber700() { return QColor::fromRgba(0xFFFFA000); }
inline QColor orange() { return QColor::fromRgba(0xFFFF9800); }
inline QColor orange700() { return QColor::fromRgba(0xFFF57C00); }
inline QColor black87() { return QColor::fromRgba(0xDD000000); }
inline QColor white() { return QColor::fromRgba(0xFFFFFFFF); }
inline QColor cream() { return QColor::fromRgba(0xFFFFF8E7); }
inline QColor transparent() { return QColor::fromRgba(0x00000000); }
} // namespace MathsPalette
