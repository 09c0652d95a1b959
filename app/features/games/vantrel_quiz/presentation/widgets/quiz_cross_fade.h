#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPixmap>
#include <QPointer>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// Shows one child; a new child fades in over 280 ms (ease-out) while a snapshot of the old one fades out
// (ease-in). Used for the question text and for a prompt with its picture.
class QuizCrossFade : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int durationMs = 280;

    explicit QuizCrossFade(QWidget *child = nullptr, QWidget *parent = nullptr);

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
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_child;
    QPixmap m_old;
    double m_t = 1;
    QGraphicsOpacityEffect *m_effect = nullptr;
    QVariantAnimation *m_anim;
    void apply();
};
