#pragma once

#include "app/core/theme/app_theme.h"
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
    // Paints the theme's raised card: `box` less the card's margin is its face, in its colour and corner radius,
    // over the shadow of its elevation; `scale` is pixels per design unit.
    void paintThemeCard(QPainter &painter, const QRectF &box, const AppComponentThemes::Card &card, double scale);

    // The soft shadow under a surface raised by `elevation` (design units): half the elevation down, blurred
    // over two and a half times it, so it shows on every side and most below.
    static BoxShadow elevationShadow(QColor color, double elevation, double scale);

private:
    QImage m_picture;
    QRectF m_box;
    double m_inset = -1, m_radius = -1;
    BoxShadow m_shadow;
    QColor m_fill;
};
