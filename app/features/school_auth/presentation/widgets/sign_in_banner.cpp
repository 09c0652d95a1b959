/*
 * Holds one error-coloured line that stays hidden until setText receives a non-empty sentence, and
 * announces each new sentence to screen readers.
 */
#include "app/features/school_auth/presentation/widgets/sign_in_banner.h"

#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/accessibility/live_region.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/typography/app_text.h"

SignInBanner::SignInBanner(QWidget *parent) : ScaledWidget(parent), m_text(new AppText(QString(), AppTextVariant::bodyMedium))
{
    m_text->setColor(theme().colorScheme.error);
    auto *box = new DesignBox(QBoxLayout::TopToBottom, this);
    box->setDesignMargins(0, 0, 0, 12);
    box->addWidget(m_text);
    hide();
}

void SignInBanner::setText(const std::optional<QString> &text)
{
    const QString next = text.value_or(QString());
    setVisible(text.has_value() && !next.isEmpty());
    // Visibility is set first, then an unchanged text returns early, so repeating the same error
    // is not announced twice.
    if (next == m_text->text())
        return;
    m_text->setText(next);
    if (!next.isEmpty())
        LiveRegion::announce(this, next);
}

QString SignInBanner::text() const { return isVisibleTo(parentWidget()) ? m_text->text() : QString(); }
