#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QUrl>

#include <memory>

class TextLinkButton;
class UrlLauncher;

// "No account? Ask your teacher." and the link to the privacy policy, opened in the browser.
class SignInFooter : public ScaledWidget {
    Q_OBJECT
public:
    SignInFooter(std::shared_ptr<UrlLauncher> launcher, QUrl privacyPolicy, QWidget *parent = nullptr);
    TextLinkButton *privacyButton() const { return m_privacy; }

private:
    std::shared_ptr<UrlLauncher> m_launcher;
    QUrl m_privacyPolicy;
    TextLinkButton *m_privacy;
    void openPrivacyPolicy();
};
