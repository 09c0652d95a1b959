#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPixmap>
#include <QPointer>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// Shows one keyed page. A page under a new key fades in over 450 ms while rising from 4 % of its height below
// its place (ease-out-cubic); the old page, kept as a snapshot, fades out (ease-in-cubic).
class QuizPageFade : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int durationMs = 450;

    explicit QuizPageFade(QWidget *parent = nullptr);

    // Replaces the page (the old one is deleted) and animates the change.
    void setPage(const QString &key, QWidget *page);
    QString key() const { return m_key; }
    QWidget *page() const { return m_page; }
    QVariantAnimation *animation() const { return m_anim; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_key;
    QPointer<QWidget> m_page;
    QPixmap m_old;
    double m_t = 1;
    QGraphicsOpacityEffect *m_effect = nullptr;
    QVariantAnimation *m_anim;
    void apply();
};
