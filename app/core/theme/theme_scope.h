#pragma once

#include "app/core/theme/app_theme.h"

class QWidget;

// Where a widget finds its theme: the nearest ancestor (or itself) on which a theme was installed.
// The root view installs the light theme once; `SnackBarWidth` installs a copy for its subtree.
class ThemeScope {
public:
    static void install(QWidget *scopeRoot, const AppTheme &theme);
    // The theme of the nearest scope, or the light theme when none is installed above `widget`.
    static const AppTheme &of(const QWidget *widget);
};
