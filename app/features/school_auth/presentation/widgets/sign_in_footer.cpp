/*
 * Places the note telling pupils without an account to ask their teacher above a "Privacy policy"
 * link. The link hands the stored address to the URL launcher, and a failure only writes a warning
 * to the log.
 */
#include "app/core/theme/app_theme.h"
#include "app/features/school_auth/presentation/widgets/sign_in_footer.h"

#include "app/core/utils/app_logger.h"
#include "app/platform/url_launcher.h"
#include "app/shared/widgets/buttons/text_link_button.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/typography/app_text.h"

SignInFooter::SignInFooter(std::shared_ptr<UrlLauncher> launcher, QUrl privacyPolicy, QWidget *parent)
    : ScaledWidget(parent), m_launcher(std::move(launcher)), m_privacyPolicy(std::move(privacyPolicy))
{
    auto *note = new AppText(QStringLiteral("No account? Ask your teacher."), AppTextVariant::bodyMedium);
    note->setTextAlign(Qt::AlignHCenter);
    note->setColor(theme().colorScheme.onSurfaceVariant);
    m_privacy = new TextLinkButton(QStringLiteral("Privacy policy"), [this]() { openPrivacyPolicy(); });
    auto *box = new DesignBox(QBoxLayout::TopToBottom, this);
    box->setDesignMargins(0, 16, 0, 0);
    box->addWidget(note);
    box->addWidget(m_privacy, 0, Qt::AlignHCenter);
}

void SignInFooter::openPrivacyPolicy()
{
    // A missing launcher, a false return or a thrown std::exception all end in the warning; an
    // exception replaces the default reason with its own message.
    bool opened = false;
    QString error = QStringLiteral("the address was refused or nothing could open it");
    try {
        opened = m_launcher && m_launcher->openUrl(m_privacyPolicy);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    if (!opened)
        AppLogger::w(QStringLiteral("SignInFooter: could not open the privacy policy: ") + error);
}
