#include "app/features/school_auth/presentation/widgets/lockout_notice.h"

#include "app/core/theme/app_theme.h"
#include "app/features/school_auth/presentation/providers/lockout_seconds_left_provider.h"
#include "app/features/school_auth/presentation/utils/format_countdown.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/accessibility/live_region.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/typography/app_text.h"

QString LockoutNotice::noticeText(qint64 seconds)
{
    return QStringLiteral("Too many wrong PINs. Try again in ") + formatCountdown(seconds)
        + QStringLiteral(". Ask your teacher for help.");
}

LockoutNotice::LockoutNotice(ProviderContainer &container, QDateTime lockedUntil, QWidget *parent)
    : ScaledWidget(parent), m_until(std::move(lockedUntil)), m_text(new AppText(QString(), AppTextVariant::bodyMedium))
{
    m_text->setColor(theme().colorScheme.error);
    // The notice itself is read, by the name its announcements give it, so its text is not read a second time.
    KitAccessibility::hide(m_text);
    auto *box = new DesignBox(QBoxLayout::TopToBottom, this);
    box->setDesignMargins(0, 0, 0, 12);
    box->addWidget(m_text);
    hide();
    m_subscription = container.listen<AsyncValue<qint64>>(
        lockoutSecondsLeftProvider(m_until),
        [this](const AsyncValue<qint64> &value) {
            if (value.hasData())
                onSeconds(value.value());
        },
        true);
}

QString LockoutNotice::text() const { return m_seconds && *m_seconds > 0 ? m_text->text() : QString(); }

void LockoutNotice::onSeconds(qint64 seconds)
{
    const bool first = !m_seconds.has_value();
    if (!first && *m_seconds == seconds)
        return;
    m_seconds = seconds;
    setVisible(seconds > 0);
    m_text->setText(seconds > 0 ? noticeText(seconds) : QString());
    // The name changes only with an announcement (the first value, each whole minute, the end): a name that
    // followed every second would have the countdown read out every second.
    if (seconds <= 0)
        LiveRegion::announce(this, QStringLiteral("You can try again now."));
    else if (first || seconds % 60 == 0)
        LiveRegion::announce(this, noticeText(seconds));
    emit secondsChanged();
}
