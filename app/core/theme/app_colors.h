#pragma once

#include <QColor>

// The neutral grey scale and the named shades that the kit and the screens share.
struct AppColors {
    static QColor grey900() { return QColor::fromRgba(0xFF212121); } // main text
    static QColor grey800() { return QColor::fromRgba(0xFF424242); } // secondary text and icons
    static QColor grey600() { return QColor::fromRgba(0xFF757575); }
    static QColor grey500() { return QColor::fromRgba(0xFF9E9E9E); } // hints, unselected items
    static QColor grey400() { return QColor::fromRgba(0xFFBDBDBD); }
    static QColor grey300() { return QColor::fromRgba(0xFFE0E0E0); } // borders, disabled fills
    static QColor grey100() { return QColor::fromRgba(0xFFF5F5F5); } // chips, progress tracks
    static QColor grey50() { return QColor::fromRgba(0xFFFAFAFA); }  // input fills
    static QColor red100() { return QColor::fromRgba(0xFFFFCDD2); }
    static QColor red200() { return QColor::fromRgba(0xFFEF9A9A); }
    static QColor red() { return QColor::fromRgba(0xFFF44336); }
    static QColor redAccent() { return QColor::fromRgba(0xFFFF5252); }
    static QColor green() { return QColor::fromRgba(0xFF4CAF50); }
    static QColor blue() { return QColor::fromRgba(0xFF2196F3); }
    static QColor black87() { return QColor::fromRgba(0xDD000000); }
    static QColor black54() { return QColor::fromRgba(0x8A000000); }
    static QColor white() { return QColor::fromRgba(0xFFFFFFFF); }
    static QColor black() { return QColor::fromRgba(0xFF000000); }
    // `c` with its alpha replaced by `opacity` (0..1).
    static QColor withOpacity(QColor c, double opacity)
    {
        c.setAlphaF(qBound(0.0, opacity, 1.0));
        return c;
    }
};
