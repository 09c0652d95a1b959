/*
 * Wraps one child and installs for it a theme copy whose snack bar width is wideWidth on
 * tablet-class windows and unset otherwise, redoing the install only when the class flips.
 */
#include "app/shared/widgets/modals/snack_bar_width.h"

#include "app/core/theme/theme_scope.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scale_context.h"

SnackBarWidth::SnackBarWidth(QWidget *child, QWidget *parent) : ScaledWidget(parent), m_child(child)
{
    if (m_child) {
        m_child->setParent(this);
        m_child->show();
    }
    placeChildren();
}

void SnackBarWidth::placeChildren()
{
    if (!m_child)
        return;
    const bool wide = ResponsiveLayout::isTablet(this);
    // m_applied starts at -1, so the first placement always installs; later ones only when the
    // tablet test changes.
    if (m_applied != int(wide)) {
        m_applied = int(wide);
        AppTheme copy = ThemeScope::of(this);
        copy.components.snackBar.width = wide ? std::optional<double>(wideWidth) : std::nullopt;
        ThemeScope::install(m_child, copy);
    }
    m_child->setGeometry(rect());
}

