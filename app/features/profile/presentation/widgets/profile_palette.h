/*
 * Maps each role on the profile tab and editor to a fixed colour from AppColors, so the widgets
 * ask for a role rather than a colour.
 */
#pragma once

#include "app/core/theme/app_colors.h"

#include <QColor>

// The colours of the profile tab and the profile editor.
namespace ProfilePalette {

// White also serves as the icon colour on the editor's blue avatar badge.
inline QColor card() { return AppColors::white(); }
inline QColor circleButton() { return AppColors::grey200(); }
inline QColor circleButtonIcon() { return AppColors::grey800(); }
inline QColor secondaryText() { return AppColors::grey600(); }
inline QColor streakBand() { return AppColors::orange50(); }
inline QColor streakText() { return AppColors::orange700(); }
inline QColor logoutText() { return AppColors::red(); }
inline QColor logoutGround() { return AppColors::red50(); }
inline QColor logoutEdge() { return AppColors::red100(); }
inline QColor editBadge() { return AppColors::blue(); }
inline QColor fieldDisabledGround() { return AppColors::grey100(); }

} // namespace ProfilePalette
