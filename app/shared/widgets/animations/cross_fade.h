#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QEasingCurve>
#include <QPixmap>
#include <QPointer>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// Shows one child and follows its size. A new child fades in (and may rise into place from below) while a
// snapshot of the old one, if it was on screen, fades out; the old child itself is deleted at once.
class CrossFade : public ScaledWidget {
    Q_OBJECT
public:
    struct Motion {
        int durationMs = 0;
        // The new child's opacity and rise.
        QEasingCurve in;
        // The old snapshot's fade.
        QEasingCurve out;
        // Share of the height the new child starts below its place.
        double rise = 0;
    };

    explicit CrossFade(Motion motion, QWidget *parent = nullptr);

    // Replaces the child (the old one is deleted); cross-fades when an old child was on screen.
    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }
    bool isFading() const { return !m_old.isNull(); }
    QVariantAnimation *animation() const { return m_anim; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Motion m_motion;
    QPointer<QWidget> m_child;
    QPixmap m_old;
    double m_t = 1;
    QGraphicsOpacityEffect *m_effect = nullptr;
    QVariantAnimation *m_anim;
    void placeChildren() override;
};
