/*
 * Builds the two small panels the search sheet shows in place of results. One is a centred, muted
 * line that screen readers hear once, when it is built. The other is an error panel that puts such
 * a line, worded from an optional error code, above a Retry link.
 */
#include "app/core/theme/app_theme.h"
#include "app/features/school_auth/presentation/widgets/search_message.h"

#include "app/features/school_auth/presentation/utils/sign_in_error_texts.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/accessibility/live_region.h"
#include "app/shared/widgets/buttons/text_link_button.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/typography/app_text.h"

SearchMessage::SearchMessage(const QString &text, QWidget *parent)
    : ScaledWidget(parent), m_text(new AppText(text, AppTextVariant::bodyMedium))
{
    m_text->setTextAlign(Qt::AlignHCenter);
    m_text->setColor(theme().colorScheme.onSurfaceVariant);
    auto *box = new DesignBox(QBoxLayout::TopToBottom, this);
    box->setDesignMargins(8, 16, 8, 16);
    box->addWidget(m_text);
    // The region is read by the name its announcement gives it: the text is not read a second time.
    KitAccessibility::hide(m_text);
    LiveRegion::announce(this, text);
}

QString SearchMessage::text() const { return m_text->text(); }

SearchError::SearchError(const std::optional<QString> &code, std::function<void()> onRetry, QWidget *parent)
    : ScaledWidget(parent), m_message(new SearchMessage(commonErrorTextOrFallback(code)))
{
    // The retry callback goes straight to the link, and the panel keeps the link so callers can
    // reach it through retryButton().
    auto *retry = new TextLinkButton(QStringLiteral("Retry"), std::move(onRetry));
    m_retry = retry;
    auto *box = new DesignBox(QBoxLayout::TopToBottom, this);
    box->addWidget(m_message);
    box->addWidget(retry, 0, Qt::AlignHCenter);
}
