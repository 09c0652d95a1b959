/*
 * Gives every shared colour as a static function that returns a fresh QColor, grouped by hue
 * family, plus helpers for translucent black or white and for replacing a colour's opacity. The
 * literals are in Qt's 0xAARRGGBB order, with alpha in the top byte. black87, black54 and
 * transparent are the only entries whose alpha byte is not FF, so every other named colour is
 * opaque.
 */
#pragma once

#include <QColor>

// The application's named colours: the neutral grey scale, the standard shades and the tints the kit and the
// features share. Feature palettes name roles and map each to one of these.
struct AppColors {
    // Greys.
    static QColor grey900() { return QColor::fromRgba(0xFF212121); } // main text
    // Each call builds a new QColor, with no shared instance, so a caller may change the returned
    // colour without affecting anyone else.
    static QColor grey800() { return QColor::fromRgba(0xFF424242); } // secondary text and icons
    static QColor grey600() { return QColor::fromRgba(0xFF757575); }
    static QColor grey500() { return QColor::fromRgba(0xFF9E9E9E); } // hints, unselected items
    static QColor grey400() { return QColor::fromRgba(0xFFBDBDBD); }
    static QColor grey300() { return QColor::fromRgba(0xFFE0E0E0); } // borders, disabled fills
    static QColor grey200() { return QColor::fromRgba(0xFFEEEEEE); }
    static QColor grey100() { return QColor::fromRgba(0xFFF5F5F5); } // chips, progress tracks
    static QColor grey50() { return QColor::fromRgba(0xFFFAFAFA); } // input fills
    static QColor blueGrey900() { return QColor::fromRgba(0xFF263238); }
    static QColor slate500() { return QColor::fromRgba(0xFF64748B); }
    static QColor slate200() { return QColor::fromRgba(0xFFE2E8F0); }
    // Reds and pinks.
    static QColor red50() { return QColor::fromRgba(0xFFFFEBEE); }
    static QColor red100() { return QColor::fromRgba(0xFFFFCDD2); }
    static QColor red200() { return QColor::fromRgba(0xFFEF9A9A); }
    // Names without a number sit beside the numbered shades of the same family, and a palette
    // picks between them by name only.
    static QColor red() { return QColor::fromRgba(0xFFF44336); }
    static QColor red600() { return QColor::fromRgba(0xFFE53935); }
    static QColor red900() { return QColor::fromRgba(0xFFB71C1C); }
    static QColor redAccent() { return QColor::fromRgba(0xFFFF5252); }
    static QColor crimson500() { return QColor::fromRgba(0xFFEF4444); }
    static QColor crimson700() { return QColor::fromRgba(0xFFB91C1C); }
    static QColor pink50() { return QColor::fromRgba(0xFFFCE4EC); }
    static QColor pink100() { return QColor::fromRgba(0xFFF8BBD0); }
    static QColor pink400() { return QColor::fromRgba(0xFFEC407A); }
    static QColor pink() { return QColor::fromRgba(0xFFE91E63); }
    // Purples and blues.
    static QColor purple() { return QColor::fromRgba(0xFF9C27B0); }
    static QColor lilac300() { return QColor::fromRgba(0xFFD8B4FE); }
    static QColor violet400() { return QColor::fromRgba(0xFFA78BFA); }
    static QColor indigo() { return QColor::fromRgba(0xFF3F51B5); }
    static QColor indigo800() { return QColor::fromRgba(0xFF283593); }
    static QColor blue50() { return QColor::fromRgba(0xFFE3F2FD); }
    static QColor blue300() { return QColor::fromRgba(0xFF64B5F6); }
    static QColor blue() { return QColor::fromRgba(0xFF2196F3); }
    static QColor blue600() { return QColor::fromRgba(0xFF1E88E5); }
    static QColor blue900() { return QColor::fromRgba(0xFF0D47A1); }
    static QColor softBlue100() { return QColor::fromRgba(0xFFDBEAFE); }
    static QColor softBlue300() { return QColor::fromRgba(0xFF93C5FD); }
    static QColor softBlue400() { return QColor::fromRgba(0xFF60A5FA); }
    // Greens.
    static QColor teal() { return QColor::fromRgba(0xFF009688); }
    static QColor green50() { return QColor::fromRgba(0xFFE8F5E9); }
    static QColor green100() { return QColor::fromRgba(0xFFC8E6C9); }
    static QColor green() { return QColor::fromRgba(0xFF4CAF50); }
    static QColor green600() { return QColor::fromRgba(0xFF43A047); }
    static QColor green900() { return QColor::fromRgba(0xFF1B5E20); }
    static QColor emerald200() { return QColor::fromRgba(0xFFA7F3D0); }
    static QColor emerald500() { return QColor::fromRgba(0xFF10B981); }
    static QColor emerald700() { return QColor::fromRgba(0xFF047857); }
    // Yellows and oranges.
    static QColor yellow() { return QColor::fromRgba(0xFFFFEB3B); }
    static QColor amber50() { return QColor::fromRgba(0xFFFFF8E1); }
    static QColor amber300() { return QColor::fromRgba(0xFFFFD54F); }
    static QColor amber() { return QColor::fromRgba(0xFFFFC107); }
    static QColor amber700() { return QColor::fromRgba(0xFFFFA000); }
    static QColor honey500() { return QColor::fromRgba(0xFFF59E0B); }
    static QColor honey600() { return QColor::fromRgba(0xFFD97706); }
    static QColor orange50() { return QColor::fromRgba(0xFFFFF3E0); }
    static QColor orange() { return QColor::fromRgba(0xFFFF9800); }
    static QColor orange700() { return QColor::fromRgba(0xFFF57C00); }
    static QColor deepOrange900() { return QColor::fromRgba(0xFFE65100); }
    // Medals.
    static QColor gold() { return QColor::fromRgba(0xFFFFD700); }
    static QColor silver() { return QColor::fromRgba(0xFFC0C0C0); }
    static QColor bronze() { return QColor::fromRgba(0xFFCD7F32); }
    // Soft tints of the game cards and backgrounds.
    static QColor lavender() { return QColor::fromRgba(0xFFE6DDFB); }
    static QColor lavenderEdge() { return QColor::fromRgba(0xFFC9B8F2); }
    static QColor lavenderMist() { return QColor::fromRgba(0xFFE8E0FF); }
    static QColor lavenderMistEdge() { return QColor::fromRgba(0xFFD2C7FA); }
    static QColor blush() { return QColor::fromRgba(0xFFFBDDEB); }
    static QColor blushEdge() { return QColor::fromRgba(0xFFF0B7D1); }
    static QColor mint() { return QColor::fromRgba(0xFFDDF5DF); }
    static QColor mintEdge() { return QColor::fromRgba(0xFFB5E3BA); }
    static QColor sky() { return QColor::fromRgba(0xFFDDEEFB); }
    static QColor skyEdge() { return QColor::fromRgba(0xFFB5D7F2); }
    static QColor iceBlue() { return QColor::fromRgba(0xFFD6EEFF); }
    static QColor mist() { return QColor::fromRgba(0xFFEEF2F7); }
    static QColor mistEdge() { return QColor::fromRgba(0xFFD5DDE8); }
    static QColor morningBlue() { return QColor::fromRgba(0xFFEAF4FF); }
    static QColor morningPink() { return QColor::fromRgba(0xFFFDF2FF); }
    static QColor cream() { return QColor::fromRgba(0xFFFFF8E7); }
    // Raduza Dired's parchment, wood and night.
    static QColor linen() { return QColor::fromRgba(0xFFF8F6F0); }
    static QColor parchment() { return QColor::fromRgba(0xFFFDFBF7); }
    static QColor sand() { return QColor::fromRgba(0xFFE7E2D6); }
    static QColor wood() { return QColor::fromRgba(0xFF8B5A2B); }
    static QColor inkBrown() { return QColor::fromRgba(0xFF4A2F13); }
    static QColor midnight() { return QColor::fromRgba(0xFF1E1E2C); }
    // The falling blocks' candy colours.
    static QColor candyRed() { return QColor::fromRgba(0xFFFF6B6B); }
    static QColor candyBlue() { return QColor::fromRgba(0xFF4D96FF); }
    static QColor candyGreen() { return QColor::fromRgba(0xFF6BCB77); }
    static QColor candyYellow() { return QColor::fromRgba(0xFFFFB319); }
    static QColor candyPurple() { return QColor::fromRgba(0xFFB983FF); }
    static QColor candyTeal() { return QColor::fromRgba(0xFF00ADB5); }
    // Black and white.
    static QColor black87() { return QColor::fromRgba(0xDD000000); }
    static QColor black54() { return QColor::fromRgba(0x8A000000); }
    static QColor white() { return QColor::fromRgba(0xFFFFFFFF); }
    static QColor black() { return QColor::fromRgba(0xFF000000); }
    // Alpha 0 draws nothing whatever the colour channels hold.
    static QColor transparent() { return QColor::fromRgba(0x00000000); }
    // Black and white at `alpha` (0..255): shadows, scrims and sheens.
    static QColor blackAlpha(int alpha) { return QColor(0, 0, 0, alpha); }
    static QColor whiteAlpha(int alpha) { return QColor(255, 255, 255, alpha); }
    // `c` with its alpha replaced by `opacity` (0..1).
    static QColor withOpacity(QColor c, double opacity)
    {
        // qBound clamps first, e.g. 1.4 gives 1 (opaque) and -0.2 gives 0. Only alpha changes, and
        // because `c` is a copy the caller's colour is left as it was.
        c.setAlphaF(qBound(0.0, opacity, 1.0));
        return c;
    }
};
