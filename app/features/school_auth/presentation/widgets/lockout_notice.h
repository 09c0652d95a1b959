#pragma once

#include "app/core/utils/subscription.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QDateTime>

class AppText;
class ProviderContainer;

// The running lock of a pupil's sign-in: "Too many wrong PINs. Try again in m:ss. Ask your teacher for
// help." while seconds remain, nothing at 0. Screen readers hear the first value, each whole minute and
// the end, and nothing between them.
class LockoutNotice : public ScaledWidget {
    Q_OBJECT
public:
    LockoutNotice(ProviderContainer &container, QDateTime lockedUntil, QWidget *parent = nullptr);
    static QString noticeText(qint64 seconds);
    QDateTime lockedUntil() const { return m_until; }
    // The last countdown value heard; none before the first.
    std::optional<qint64> secondsLeft() const { return m_seconds; }
    QString text() const;
    // Locked while seconds remain, and before the first value.
    bool isLocked() const { return !m_seconds || *m_seconds > 0; }

signals:
    void secondsChanged();

private:
    QDateTime m_until;
    AppText *m_text;
    std::optional<qint64> m_seconds;
    Subscription m_subscription;
    void onSeconds(qint64 seconds);
};
