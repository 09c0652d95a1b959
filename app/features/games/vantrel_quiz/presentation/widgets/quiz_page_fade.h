#pragma once

#include "app/shared/widgets/animations/cross_fade.h"

// Shows one keyed page. A page under a new key fades in over 450 ms while rising from 4 % of its height below
// its place (ease-out-cubic); the old page, kept as a snapshot, fades out (ease-in-cubic).
class QuizPageFade : public CrossFade {
    Q_OBJECT
public:
    static constexpr int durationMs = 450;

    explicit QuizPageFade(QWidget *parent = nullptr);

    // Replaces the page (the old one is deleted) and animates the change.
    void setPage(const QString &key, QWidget *page);
    QString key() const { return m_key; }
    QWidget *page() const { return child(); }

private:
    QString m_key;
};
