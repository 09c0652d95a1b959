#pragma once

#include "app/shared/widgets/layout/scaled_box.h"

#include <functional>

class AppIcon;
class AppText;
class TextLinkButton;

// Shown once the time has run out: blue while the answers are being submitted, red with "Retry" when that
// failed.
class QuizV2TimeUpBanner : public ScaledBox {
    Q_OBJECT
public:
    static QString submittingText();
    static QString failedText();

    QuizV2TimeUpBanner(bool failed, std::function<void()> onRetry, QWidget *parent = nullptr);

    void setFailed(bool failed);
    bool isFailed() const { return m_failed; }
    QString text() const;
    TextLinkButton *retryButton() const { return m_retry; }
    QColor color() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_failed = false;
    AppIcon *m_icon;
    AppText *m_text;
    TextLinkButton *m_retry;
};
