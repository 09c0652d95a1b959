/*
 * Maps each colour role of the Raduza Dired screens to an app colour and defines the two heart
 * glyphs, so the widgets name roles instead of raw colours.
 */
#pragma once

#include "app/core/theme/app_colors.h"
#include "app/shared/widgets/typography/app_icons.h"

#include <QColor>

// The colours and icons of the Raduza Dired screens, in one place.
namespace ninja_palette {

inline QColor orange() { return AppColors::orange(); }
inline QColor amber() { return AppColors::amber(); }
inline QColor yellow() { return AppColors::yellow(); }
inline QColor blue() { return AppColors::blue(); }
inline QColor green() { return AppColors::green(); }
inline QColor purple() { return AppColors::purple(); }
inline QColor pink() { return AppColors::pink(); }
inline QColor red() { return AppColors::red(); }
inline QColor heart() { return AppColors::red600(); }
inline QColor hudLabel() { return AppColors::grey400(); }
// 87% black, the scrim the trophy overlay paints behind its card.
inline QColor dimmed() { return AppColors::withOpacity(AppColors::black(), 0.87); }
inline QColor darkCard() { return AppColors::midnight(); }
inline QColor darkButton() { return AppColors::grey800(); }
inline QColor cardText() { return AppColors::grey400(); }

// Answer buttons by position, repeating from the fifth.
inline QColor answerColour(int index)
{
    // index must not be negative, since % keeps the sign; index 5 gives 5 % 4 = 1, which is blue.
    const QColor colours[] = {orange(), blue(), green(), purple()};
    return colours[index % 4];
}

// Home screen.
inline QColor headerFace() { return AppColors::lavenderMist(); }
inline QColor headerEdge() { return AppColors::lavenderMistEdge(); }
inline QColor soloFace() { return AppColors::lilac300(); }
inline QColor soloEdge() { return AppColors::violet400(); }
inline QColor duelFace() { return AppColors::softBlue300(); }
inline QColor duelEdge() { return AppColors::softBlue400(); }
inline QColor pickerFace() { return AppColors::linen(); }
inline QColor parchment() { return AppColors::parchment(); }
inline QColor wood() { return AppColors::wood(); }
inline QColor ink() { return AppColors::inkBrown(); }

// Both hearts use the filled style and differ only by name. The match HUD counts filled hearts by
// comparing names, so the two names must stay distinct.
inline const IconGlyph heartFilled{IconStyle::filled, QStringLiteral("favorite")};
inline const IconGlyph heartOutlined{IconStyle::filled, QStringLiteral("favorite_border")};

} // namespace ninja_palette
