/*
 * Paints the three-step podium into an offscreen image: a blurred shadow ellipse first, then each
 * block from PodiumGeometry with its top face, optional side, gradient front, white edge line,
 * place number and faint texture lines. render is static and paints at a given device pixel ratio.
 * paintEvent keeps its result in m_cache and paints again only when the widget's physical pixel
 * size changes, counting each new picture in m_renders.
 */
#include "app/features/ranking/presentation/widgets/podium_3d.h"

#include "app/features/ranking/domain/services/podium_geometry.h"
#include "app/shared/widgets/painting/box_shadow.h"
#include "app/shared/widgets/painting/gaussian_blur.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Replaces the alpha of c rather than scaling it, so it works the same on any input colour.
QColor alpha(QColor c, double a)
{
    c.setAlphaF(static_cast<float>(a));
    return c;
}

// The ellipse goes on its own image padded by 60 on every side (three times the sigma of 20), so
// the blur fades out inside the image. The image is then drawn 60 up and left, which puts the
// ellipse back where the geometry wants it. For example, a 200x40 ellipse gets a 320x160 layer.
void paintShadow(QPainter &p, QSizeF box)
{
    // Blurred on its own layer: a sigma of 20 needs room around the ellipse.
    const QRectF ellipse = PodiumGeometry::shadowEllipse(box);
    const int margin = 60;
    QImage layer(QSize(int(std::ceil(ellipse.width())) + 2 * margin, int(std::ceil(ellipse.height())) + 2 * margin),
                 QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.setPen(Qt::NoPen);
        lp.setBrush(alpha(Qt::black, 0.15));
        lp.drawEllipse(QRectF(margin, margin, ellipse.width(), ellipse.height()));
    }
    GaussianBlur::apply(layer, 20);
    p.drawImage(ellipse.topLeft() - QPointF(margin, margin), layer);
}

void paintNumber(QPainter &p, const PodiumGeometry::Block &b)
{
    QFont font;
    font.setBold(true);
    // Rounded and clamped to at least 1, so a very small block never asks for a zero or negative
    // pixel size.
    font.setPixelSize(std::max(1, int(std::lround(b.numberSize))));
    const QString digit = QString::number(b.place);
    const QFontMetricsF metrics(font);
    const double tw = metrics.horizontalAdvance(digit);
    const double th = metrics.height();
    // Centres the digit's advance width and line height on the front face. addText takes a
    // baseline, so the ascent is added to the top-left corner.
    const QPointF topLeft(b.front.left() + (b.front.width() - tw) / 2, b.front.top() + (b.front.height() - th) / 2);
    QPainterPath glyph;
    glyph.addText(topLeft + QPointF(0, metrics.ascent()), font, digit);

    // Outline shifted by (2, 2).
    p.strokePath(glyph.translated(2, 2), QPen(alpha(Qt::black, 0.3), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Soft shadow under the fill.
    const QRectF bounds = glyph.boundingRect().adjusted(-12, -12, 12, 12);
    // The bounds are grown by 12 so the blur has room, and one extra pixel guards against toSize
    // rounding down. The glyph is moved to the image origin here, then drawn back at the bounds'
    // corner plus (2, 2), the same shift as the outline.
    QImage shadow(bounds.size().toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter sp(&shadow);
        sp.setRenderHint(QPainter::Antialiasing);
        sp.fillPath(glyph.translated(-bounds.topLeft()), alpha(Qt::black, 0.5));
    }
    GaussianBlur::apply(shadow, BoxShadow::sigmaFor(4));
    p.drawImage(bounds.topLeft() + QPointF(2, 2), shadow);
    // Filled last so the white digit covers its own outline and blurred shadow.
    p.fillPath(glyph, Qt::white);
}

// The order of painting sets the overlaps: top face (fill, then a faint outline), then the side,
// then the front over their shared edges. After the front come the number and, last, the texture
// lines, which cross the number too.
void paintBlock(QPainter &p, const PodiumGeometry::Block &b, const QColor &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(PodiumGeometry::shade(c, 0.12));
    p.drawPolygon(b.top);
    p.setPen(QPen(alpha(Qt::black, 0.1), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(b.top);
    // Only blocks whose geometry gives a side polygon get a side.
    if (b.side) {
        p.setPen(Qt::NoPen);
        p.setBrush(PodiumGeometry::shade(c, -0.25));
        p.drawPolygon(*b.side);
    }
    QLinearGradient front(b.front.topLeft(), b.front.bottomLeft());
    front.setColorAt(0, c);
    front.setColorAt(1, PodiumGeometry::shade(c, -0.15));
    p.fillRect(b.front, front);
    p.setPen(QPen(alpha(Qt::white, 0.3), 2));
    p.drawLine(b.front.topLeft(), b.front.topRight());
    paintNumber(p, b);
    p.setPen(QPen(alpha(Qt::white, 0.05), 1));
    for (double y : b.textureLines)
        p.drawLine(QPointF(b.front.left(), y), QPointF(b.front.right(), y));
}

} // namespace

Podium3D::Podium3D(Colors colors, QWidget *parent) : QWidget(parent), m_colors(std::move(colors))
{
    // Clicks pass through to whatever lies under the podium.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QImage Podium3D::render(QSize size, const Colors &colors, qreal dpr)
{
    // The image has size*dpr physical pixels but reports ratio dpr, so all painting below uses the
    // logical coordinates of `size`. An empty size returns the transparent image unpainted.
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    if (size.isEmpty())
        return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF box(size);
    paintShadow(p, box);
    for (const PodiumGeometry::Block &b : PodiumGeometry::blocks(box)) {
        // Place 1 takes first, place 2 takes second, and any other place takes third.
        const QColor &c = b.place == 1 ? colors.first : b.place == 2 ? colors.second : colors.third;
        paintBlock(p, b, c);
    }
    return image;
}

void Podium3D::paintEvent(QPaintEvent *)
{
    const qreal dpr = devicePixelRatioF();
    // Compares physical sizes, so a change of either the widget size or the pixel ratio renders
    // anew. For example, 300x200 at ratio 2 caches a 600x400 image, which every later repaint
    // reuses.
    if (m_cache.isNull() || m_cache.size() != size() * dpr) {
        m_cache = render(size(), m_colors, dpr);
        ++m_renders;
    }
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_cache);
}
