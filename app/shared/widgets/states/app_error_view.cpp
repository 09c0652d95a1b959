/*
 * Lays out a plain error as one vertical column: stretches above and below centre a red icon, the
 * message and the Retry button, 16 design units apart, with 24 units of margin.
 */
#include "app/shared/widgets/states/app_error_view.h"

#include "app/core/theme/app_colors.h"
#include "app/shared/widgets/buttons/app_button.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

AppErrorView::AppErrorView(const QString &message, std::function<void()> onRetry, QWidget *parent)
    : ScaledBox(QBoxLayout::TopToBottom, parent), m_message(new AppText(message, AppTextVariant::bodyMedium)),
      m_retry(new AppButton(QStringLiteral("Retry"), std::move(onRetry)))
{
    box()->setDesignMargins(24);
    box()->addStretch();
    box()->addWidget(new AppIcon(QStringLiteral("error_outline"), 48, AppColors::red()), 0, Qt::AlignHCenter);
    box()->addDesignSpacing(16);
    m_message->setTextAlign(Qt::AlignHCenter);
    box()->addWidget(m_message);
    box()->addDesignSpacing(16);
    // A fixed size policy keeps the button at its own size instead of widening to the column.
    m_retry->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_retry->setAccessibleName(QStringLiteral("Retry"));
    box()->addWidget(m_retry, 0, Qt::AlignHCenter);
    box()->addStretch();
}
