#pragma once

#include "app/core/theme/app_colors.h"

#include <QColor>

// The shades of the maths pages: the standard material palette entries the answer looks, the timer and the
// results name, the hub's tile colours and the race's lanes and strips.
namespace MathsPalette {
inline QColor green500() { return AppColors::green(); }
inline QColor green900() { return AppColors::green900(); }
inline QColor red500() { return AppColors::red(); }
inline QColor red900() { return AppColors::red900(); }
inline QColor red50() { return AppColors::red50(); }
inline QColor grey100() { return AppColors::grey100(); }
inline QColor grey200() { return AppColors::grey200(); }
inline QColor grey300() { return AppColors::grey300(); }
inline QColor grey500() { return AppColors::grey500(); }
inline QColor grey600() { return AppColors::grey600(); }
inline QColor grey800() { return AppColors::grey800(); }
inline QColor blue500() { return AppColors::blue(); }
inline QColor blue600() { return AppColors::blue600(); }
inline QColor blue900() { return AppColors::blue900(); }
inline QColor amber() { return AppColors::amber(); }
inline QColor amber700() { return AppColors::amber700(); }
inline QColor orange() { return AppColors::orange(); }
inline QColor orange700() { return AppColors::orange700(); }
inline QColor red700() { return QColor::fromRgba(0xFFD32F2F); }
inline QColor purple() { return AppColors::purple(); }
inline QColor black87() { return AppColors::black87(); }
inline QColor white() { return AppColors::white(); }
inline QColor cream() { return AppColors::cream(); }
inline QColor transparent() { return AppColors::transparent(); }
} // namespace MathsPalette
