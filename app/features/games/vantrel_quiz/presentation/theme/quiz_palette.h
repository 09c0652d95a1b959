/*
 * Gathers the colours of the quiz screens in one place. Each static function returns a new QColor:
 * some are built from fixed literals, and others pass through an app-wide AppColors entry, so
 * those follow the shared palette. The struct holds no state.
 */
#pragma once

#include "app/core/theme/app_colors.h"

#include <QColor>

// The quiz screens' own colours, shared by the weekly quiz and the competitions.
struct QuizPalette {
    static QColor green() { return QColor::fromRgba(0xFF27AE60); }
    static QColor greenEdge() { return QColor::fromRgba(0xFF1E7E34); }
    // red() and warningRed() come from different AppColors entries (candyRed and red), so the two
    // are not interchangeable.
    static QColor red() { return AppColors::candyRed(); }
    static QColor blue() { return QColor::fromRgba(0xFF5B8DEF); }
    static QColor amber() { return QColor::fromRgba(0xFFFFC312); }
    static QColor teal() { return QColor::fromRgba(0xFF00C9A7); }
    static QColor selection() { return QColor::fromRgba(0xFF4A6CF7); }
    static QColor selectionText() { return QColor::fromRgba(0xFF1E3A8A); }
    static QColor gold() { return QColor::fromRgba(0xFFE1C005); }
    static QColor firstPlace() { return QColor::fromRgba(0xFFFFD700); }
    static QColor silver() { return AppColors::silver(); }
    static QColor bronze() { return AppColors::bronze(); }
    static QColor navy() { return QColor::fromRgba(0xFF1A2340); }
    static QColor nearBlack() { return AppColors::grey900(); }
    static QColor grey() { return AppColors::grey600(); }
    static QColor lightGrey() { return AppColors::grey300(); }
    static QColor track() { return AppColors::grey200(); }
    static QColor warningRed() { return AppColors::red(); }
    static QColor card() { return AppColors::white(); }
    static QColor brown900() { return QColor::fromRgba(0xFF3E2723); }
    static QColor brown700() { return QColor::fromRgba(0xFF5D4037); }
    static QColor headerFace() { return QColor::fromRgba(0xFFE2F6C6); }
    static QColor headerEdge() { return QColor::fromRgba(0xFFCBE3A8); }
    static QColor orange() { return AppColors::orange(); }
    static QColor historyBlue() { return QColor::fromRgba(0xFF1A5FAB); }
    static QColor purple() { return QColor::fromRgba(0xFF9B59B6); }
    // The only colour that takes a parameter: it applies the given opacity to AppColors' black
    // through withOpacity, and does not check the value's range here.
    static QColor black(double opacity) { return AppColors::withOpacity(AppColors::black(), opacity); }
};
