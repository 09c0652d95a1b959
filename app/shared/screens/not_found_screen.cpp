/*
 * Builds the page as an error icon, a centred headline and a Go Home button in a 480-unit
 * CentredColumn, set as the scaffold's body.
 */
#include "app/shared/screens/not_found_screen.h"

#include "app/shared/widgets/navigation/navigator.h"
#include "app/core/theme/app_theme.h"
#include "app/shared/screens/centred_column.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

NotFoundScreen::NotFoundScreen(QWidget *parent) : AppScaffold(nullptr, QMarginsF(16, 0, 16, 0), parent)
{
    setObjectName(QStringLiteral("NotFoundScreen"));
    auto *column = new CentredColumn(480);
    auto *icon = new AppIcon(QStringLiteral("error_outline"), 64);
    icon->setColor(theme().hintColor);
    // The icon keeps its preferred width, since fullWidth is false, and comes first with no gap.
    column->addItem(icon, 0, false);
    auto *headline = new AppText(QStringLiteral("404 - Page Not Found"), AppTextVariant::headlineSmall);
    headline->setTextAlign(Qt::AlignHCenter);
    column->addItem(headline, 16);
    m_goHome = new AppButton(QStringLiteral("Go Home"), [this] {
        // Pops repeatedly until only the navigator's first route is left. When no navigator holds
        // this page, the tap does nothing.
        if (Navigator *navigator = Navigator::of(this)) {
            while (navigator->canPop())
                navigator->pop();
        }
    });
    m_goHome->setAccessibleName(QStringLiteral("Go Home"));
    column->addItem(m_goHome, 24);
    setBody(column);
}
