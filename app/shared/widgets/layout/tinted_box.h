#pragma once

#include "app/shared/widgets/layout/scaled_box.h"

#include <QColor>

// A row or a column on a face of one colour with rounded corners (a radius in design units; kPill: half the
// height).
class TintedBox : public ScaledBox {
public:
    static constexpr double kPill = -1;

    TintedBox(QColor face, double radius, QBoxLayout::Direction direction = QBoxLayout::TopToBottom,
              QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_face;
    double m_radius;
};
