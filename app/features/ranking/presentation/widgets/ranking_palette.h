#pragma once

#include "app/core/theme/app_colors.h"

#include <QColor>

// The ranking's own colours.
namespace RankingPalette {

inline QColor gold() { return AppColors::gold(); }
inline QColor silver() { return AppColors::silver(); }
inline QColor bronze() { return AppColors::bronze(); }
inline QColor blue() { return AppColors::blue(); }
inline QColor redAccent() { return AppColors::redAccent(); }
inline QColor orange() { return AppColors::orange(); }
inline QColor paleWhite() { return AppColors::whiteAlpha(0xB3); }
inline QColor grey() { return AppColors::grey500(); }
inline QColor lightBorder() { return AppColors::grey300(); }

} // namespace RankingPalette
