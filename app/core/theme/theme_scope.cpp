/*
 * Keeps a widget subtree's theme as a shared copy in a dynamic property on the subtree's root, and
 * finds it again by walking up from any widget through its parents. A widget with no installed
 * ancestor gets one static light theme.
 */
#include "app/core/theme/theme_scope.h"
#include "app/core/utils/dynamic_property.h"

#include <QVariant>
#include <QWidget>

#include <memory>

Q_DECLARE_METATYPE(std::shared_ptr<const AppTheme>)

namespace {
constexpr const char *themeProperty = "vzTheme";
}

void ThemeScope::install(QWidget *scopeRoot, const AppTheme &theme)
{
    if (!scopeRoot)
        return;
    // Each install stores a fresh copy, so later changes to the caller's theme object do not reach
    // the subtree.
    scopeRoot->setProperty(themeProperty, QVariant::fromValue(std::make_shared<const AppTheme>(theme)));
    // Repaint the subtree so every kit widget picks up the new values.
    scopeRoot->update();
    for (QWidget *w : scopeRoot->findChildren<QWidget *>())
        w->update();
}

const AppTheme &ThemeScope::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant v = dynamicProperty(w, themeProperty);
        if (v.isValid()) {
            const auto theme = v.value<std::shared_ptr<const AppTheme>>();
            if (theme)
                return *theme; // kept alive by the property of `w`
        }
    }
    // Built on the first lookup that finds no scope, then returned by reference to every such
    // caller.
    static const AppTheme fallback = AppTheme::lightTheme();
    return fallback;
}
