#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

class QVariantAnimation;

// An indeterminate circular spinner: an arc turning once a second (size and stroke in design units).
class CircularProgress : public ScaledWidget {
    Q_OBJECT
public:
    CircularProgress(double size, double strokeWidth, QColor color, QWidget *parent = nullptr);
    QVariantAnimation *animation() const { return m_anim; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    double m_size, m_stroke;
    QColor m_color;
    QVariantAnimation *m_anim;
};
