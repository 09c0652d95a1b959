#pragma once

#include "app/core/theme/icon_style.h"

#include <QFont>
#include <QString>

// The fonts shipped as resources, and the one place that turns a family name of a text style into a QFont.
class AppFonts {
public:
    // Registers the Lexend and Nunito weights and the icon fonts from the resources. Safe to call more than once;
    // returns false (and logs) when a font file could not be registered.
    static bool registerAll();

    // The family Qt knows the shipped text font by, and the icon font's family.
    static QString textFamily();
    static QString iconFamily(IconStyle style = IconStyle::filled);
    // The rounded display family ("din_rounded").
    static QString roundedFamily();

    // A font for a style's family ("lexend", "lexend_bold", "din_rounded", "monospace" or any system family)
    // at a pixel size. "lexend_bold" is Lexend at weight 700 whatever weight is asked; "din_rounded" is Nunito.
    static QFont font(const QString &family, double pixelSize, int weight, double letterSpacing = 0);
    static QFont iconFont(double pixelSize, IconStyle style = IconStyle::filled);
};
