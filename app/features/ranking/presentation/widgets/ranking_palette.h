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
// The dark rim around the podium's white names and scores, which stand on light faces and bright rays.
inline QColor podiumTextRim() { return AppColors::blackAlpha(0xC0); }

} // namespace RankingPalette
