/*
 * Builds a centred column holding an error icon, a headline, an explanatory line and a primary
 * "Retry" button. The button calls the supplied retry function. It is kept in m_retry so that
 * retryButton can return it.
 */
#include "app/shell/startup/startup_error_screen.h"

#include "app/core/theme/app_theme.h"
#include "app/shared/screens/centred_column.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

StartupErrorScreen::StartupErrorScreen(std::function<void()> retry, QWidget *parent)
    : AppScaffold(nullptr, QMarginsF(16, 0, 16, 0), parent)
{
    setObjectName(QStringLiteral("StartupErrorScreen"));
    auto *column = new CentredColumn(480);
    auto *icon = new AppIcon(QStringLiteral("error_outline"), 64);
    // The icon takes the theme's error colour, so it follows whichever theme the scaffold carries.
    icon->setColor(theme().colorScheme.error);
    column->addItem(icon, 0, false);
    auto *headline = new AppText(QStringLiteral("Startup Failed"), AppTextVariant::headlineLarge);
    headline->setTextAlign(Qt::AlignHCenter);
    column->addItem(headline, 16);
    auto *text = new AppText(
        QStringLiteral("Something went wrong while setting up the app. Please check your connection and try again."),
        AppTextVariant::bodyMedium);
    text->setTextAlign(Qt::AlignHCenter);
    column->addItem(text, 12);
    // The retry callable is moved into the button; the screen itself keeps no copy.
    m_retry = AppButton::primary(QStringLiteral("Retry"), std::move(retry));
    m_retry->setAccessibleName(QStringLiteral("Retry"));
    column->addItem(m_retry, 24);
    setBody(column);
}
