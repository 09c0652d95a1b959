/*
 * Paints a rounded face of one colour behind the box's children, with no other background fill.
 */
#include "app/shared/widgets/layout/tinted_box.h"

#include <QPainter>

TintedBox::TintedBox(QColor face, double radius, QBoxLayout::Direction direction, QWidget *parent)
    : ScaledBox(direction, parent), m_face(face), m_radius(radius)
{
    setAutoFillBackground(false);
}

void TintedBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_face);
    // kPill takes half the current height so the ends stay round at any size; other radii scale
    // from design units.
    const double r = m_radius == kPill ? height() / 2.0 : pxf(m_radius);
    p.drawRoundedRect(QRectF(rect()), r, r);
}
