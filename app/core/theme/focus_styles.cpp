#include "app/core/theme/focus_styles.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/theme_scope.h"

#include <QWidget>

std::optional<FocusRingSide> FocusStyles::ring(const QWidget *widget)
{
    if (!widget || !widget->hasFocus())
        return std::nullopt;
    return FocusRingSide{2.0, ThemeScope::of(widget).colorScheme.onSurface};
}

std::optional<QColor> FocusStyles::overlay(const QWidget *widget)
{
    if (!widget || !widget->hasFocus())
        return std::nullopt;
    return AppColors::withOpacity(ThemeScope::of(widget).colorScheme.primary, 0.2);
}
