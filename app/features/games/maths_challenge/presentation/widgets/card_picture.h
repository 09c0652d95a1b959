#pragma once

#include "app/shared/widgets/painting/box_shadow.h"

#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;

// A rounded card with its soft shadow, drawn into a picture once per size and reused on every later paint:
// blurring the shadow is the costly part of a frame.
class CardPicture {
public:
    // Paints the card filling `box` less `inset` on each side (room for the shadow), all in pixels.
    void paint(QPainter &painter, const QRectF &box, double inset, double radius, const BoxShadow &shadow, QColor fill);

private:
    QImage m_picture;
    QRectF m_box;
    double m_inset = -1, m_radius = -1;
    BoxShadow m_shadow;
    QColor m_fill;
};
