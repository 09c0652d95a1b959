#pragma once

#include "app/core/theme/app_theme.h"

#include <QPalette>
#include <QProxyStyle>

class QWidget;

// The theme for Qt's standard widgets: one proxy style plus a palette, installed by the root view.
// Kit widgets paint themselves and do not depend on it.
class AppStyle : public QProxyStyle {
public:
    explicit AppStyle(const AppTheme &theme);

    static QPalette paletteFor(const AppTheme &theme);
    // Installs the theme on `root`: the theme scope, the palette and the text font of its subtree, and this
    // style for the application's standard widgets.
    static void install(QWidget *root, const AppTheme &theme);

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
    using QProxyStyle::polish;
    void polish(QPalette &palette) override;
    // A scroll area is no keyboard stop of its own: it has no name and no ring, and Tab still scrolls the
    // control it reaches into view (the area does that for the focus moves inside it).
    void polish(QWidget *widget) override;

private:
    AppTheme m_theme;
};
