#pragma once

#include "app/core/theme/app_colors.h"

#include <QColor>

// The home's own colours: game card faces, the streak's flame tones, the competitions card.
namespace HomePalette {

// Game cards: face and the slightly darker edge of the same hue.
inline QColor lavender() { return AppColors::lavender(); }
inline QColor lavenderEdge() { return AppColors::lavenderEdge(); }
inline QColor pink() { return AppColors::blush(); }
inline QColor pinkEdge() { return AppColors::blushEdge(); }
inline QColor lightGreen() { return AppColors::mint(); }
inline QColor lightGreenEdge() { return AppColors::mintEdge(); }
inline QColor lightBlue() { return AppColors::sky(); }
inline QColor lightBlueEdge() { return AppColors::skyEdge(); }

// The navigation bars' highlight of the selected tab.
inline QColor navHighlight() { return AppColors::iceBlue(); }

// Streak.
inline QColor flameYellow() { return AppColors::amber300(); }
inline QColor flameOrange() { return AppColors::orange(); }
inline QColor flameRed() { return AppColors::red600(); }
inline QColor playedShadow() { return AppColors::deepOrange900(); }
inline QColor dayIdle() { return AppColors::mist(); }
inline QColor dayIdleBorder() { return AppColors::mistEdge(); }
inline QColor slate() { return AppColors::slate500(); }
inline QColor cardFace() { return AppColors::whiteAlpha(0xE6); }
inline QColor cardEdge() { return AppColors::slate200(); }
inline QColor panel() { return AppColors::orange50(); }

// Header.
inline QColor amber() { return AppColors::amber(); }
inline QColor headerPanel() { return AppColors::white(); }

// Competitions card.
inline QColor indigo() { return AppColors::indigo(); }
inline QColor indigoEdge() { return AppColors::indigo800(); }
inline QColor liveRed() { return AppColors::redAccent(); }

// Games section title pill.
inline QColor playBlue() { return AppColors::blue(); }

// Desktop background: a light diagonal gradient.
inline QColor backgroundFrom() { return AppColors::morningBlue(); }
inline QColor backgroundTo() { return AppColors::morningPink(); }

} // namespace HomePalette
