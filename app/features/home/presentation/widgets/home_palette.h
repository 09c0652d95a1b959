#pragma once

#include <QColor>

// The home's own colours: game card faces, the streak's flame tones, the competitions card.
namespace HomePalette {

inline QColor argb(quint32 value) { return QColor::fromRgba(value); }

// Game cards: face and the slightly darker edge of the same hue.
inline QColor lavender() { return argb(0xFFE6DDFB); }
inline QColor lavenderEdge() { return argb(0xFFC9B8F2); }
inline QColor pink() { return argb(0xFFFBDDEB); }
inline QColor pinkEdge() { return argb(0xFFF0B7D1); }
inline QColor lightGreen() { return argb(0xFFDDF5DF); }
inline QColor lightGreenEdge() { return argb(0xFFB5E3BA); }
inline QColor lightBlue() { return argb(0xFFDDEEFB); }
inline QColor lightBlueEdge() { return argb(0xFFB5D7F2); }

// The navigation bars' highlight of the selected tab.
inline QColor navHighlight() { return argb(0xFFD6EEFF); }

// Streak.
inline QColor flameYellow() { return argb(0xFFFFD54F); }
inline QColor flameOrange() { return argb(0xFFFF9800); }
inline QColor flameRed() { return argb(0xFFE53935); }
inline QColor playedShadow() { return argb(0xFFE65100); }
inline QColor dayIdle() { return argb(0xFFEEF2F7); }
inline QColor dayIdleBorder() { return argb(0xFFD5DDE8); }
inline QColor slate() { return argb(0xFF64748B); }
inline QColor cardFace() { return argb(0xE6FFFFFF); }
inline QColor cardEdge() { return argb(0xFFE2E8F0); }
inline QColor panel() { return argb(0xFFFFF3E0); }

// Header.
inline QColor amber() { return argb(0xFFFFC107); }
inline QColor headerPanel() { return argb(0xFFFFFFFF); }

// Competitions card.
inline QColor indigo() { return argb(0xFF3F51B5); }
inline QColor indigoEdge() { return argb(0xFF283593); }
inline QColor liveRed() { return argb(0xFFFF5252); }

// Games section title pill.
inline QColor playBlue() { return argb(0xFF2196F3); }

// Desktop background: a light diagonal gradient.
inline QColor backgroundFrom() { return argb(0xFFEAF4FF); }
inline QColor backgroundTo() { return argb(0xFFFDF2FF); }

} // namespace HomePalette
