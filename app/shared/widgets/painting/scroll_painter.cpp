#include "app/shared/widgets/painting/scroll_painter.h"

#include "app/core/domain/seeded_random.h"
#include "app/shared/widgets/painting/blurred_layer.h"
#include "app/shared/widgets/painting/picture_job.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {
QColor alpha(QColor c, double a)
{
    c.setAlphaF(std::clamp(a, 0.0, 1.0));
    return c;
}
const QColor white = QColor::fromRgba(0xFFFFFFFF);
} // namespace

ScrollPainter::Geometry ScrollPainter::geometry(QSizeF size, double progress)
{
    Geometry g;
    const double W = size.width(), H = size.height();
    const double p = std::clamp(progress, 0.0, 1.0);
    g.rodWidth = std::clamp(0.085 * W, 0.0, 36.0);
    g.centre = W / 2 - g.rodWidth / 2;
    g.bandTop = 0.07 * H;
    g.bandHeight = 0.86 * H;
    g.leftRod = g.centre * (1 - p);
    g.rightRod = g.centre + (W - g.rodWidth - g.centre) * p;
    g.parchmentLeft = g.leftRod + g.rodWidth;
    g.parchmentWidth = std::clamp(g.rightRod - g.parchmentLeft, 0.0, std::max(0.0, W));
    return g;
}

QColor ScrollPainter::lightened(const QColor &color, double amount)
{
    const QColor hsl = color.toHsl();
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), std::clamp(hsl.lightnessF() + amount, 0.0, 1.0),
                            hsl.alphaF())
        .toRgb();
}

void ScrollPainter::paint(QPainter &painter, QSizeF size) const
{
    if (size.width() <= 0 || size.height() <= 0)
        return;
    paintShadow(painter, size);
    paintParchment(painter, size);
    paintRods(painter, size);
}

void ScrollPainter::paintShadow(QPainter &painter, QSizeF size) const
{
    const double p = std::clamp(progress, 0.0, 1.0);
    if (p <= 0.02)
        return;
    const Geometry g = geometry(size, p);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shadow(g.parchmentLeft, 0.06 * size.height(), g.parchmentWidth, 0.88 * size.height());
    BlurredLayer::paint(painter, shadow, shadowBlur, [&](QPainter &q) {
        QPainterPath path;
        path.addRoundedRect(shadow, 4, 4);
        q.fillPath(path, alpha(Qt::black, 0.18));
    });
    painter.restore();
}

void ScrollPainter::paintParchment(QPainter &painter, QSizeF size) const
{
    const Geometry g = geometry(size, progress);
    const double a = g.parchmentLeft, b = g.parchmentWidth, y0 = g.bandTop, D = g.bandHeight;
    if (b <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    {
        const QRectF P(a, y0, b, D);
        painter.fillRect(P, parchment);
        // The shades below are transparent over most of the parchment, where blending them changes no pixel, so
        // each is filled over the part it can colour only: the vertical one over its top and bottom rows (cut at
        // whole pixels, a pixel past where it fades out), the left one up to a few pixels past its end. A shade's
        // colours are stepped along each row from the row's first pixel, so a row is only ever cut at its end:
        // the right one, which starts at the parchment's left edge, is filled whole.
        QLinearGradient vertical(QPointF(a, y0), QPointF(a, y0 + D));
        vertical.setColorAt(0, alpha(ink, 0.10));
        vertical.setColorAt(0.12, Qt::transparent);
        vertical.setColorAt(0.88, Qt::transparent);
        vertical.setColorAt(1, alpha(ink, 0.12));
        const double topShadeEnd = std::ceil(y0 + 0.12 * D) + 1, bottomShadeStart = std::floor(y0 + 0.88 * D) - 1;
        if (topShadeEnd < bottomShadeStart) {
            painter.fillRect(QRectF(QPointF(a, y0), QPointF(a + b, topShadeEnd)), vertical);
            painter.fillRect(QRectF(QPointF(a, bottomShadeStart), QPointF(a + b, y0 + D)), vertical);
        } else {
            painter.fillRect(P, vertical);
        }
        for (const auto &[from, to] : {std::pair{a, a + 0.26 * b}, std::pair{a + b, a + b - 0.26 * b}}) {
            QLinearGradient side(QPointF(from, 0), QPointF(to, 0));
            side.setColorAt(0, alpha(ink, 0.45));
            side.setColorAt(0.25, alpha(ink, 0.18));
            side.setColorAt(0.6, alpha(ink, 0.05));
            side.setColorAt(1, Qt::transparent);
            // Cut by whole pixels, so the cut edge is antialiased as P's own edge is, on a pixel left clear.
            const double cut = from < to ? std::max(0.0, std::floor(a + b - to - 2)) : 0;
            painter.fillRect(P.adjusted(0, 0, -cut, 0), side);
        }
        // The curl shadows: half ovals along the top and bottom edges, stroked and blurred. Only two thin bands
        // of their layer hold anything, so each curl is blurred on its own band of that layer's pixels.
        const double ox = a - 0.1 * b, ow = 1.2 * b;
        const QRectF topOval(ox, y0 - 0.04 * D, ow, 0.12 * D);
        const QRectF bottomOval(ox, y0 + 0.92 * D, ow, 0.12 * D);
        const QMarginsF stroke(6, 6, 6, 6); // half the pen and a pixel of its antialiased edge
        BlurredLayer::paintParts(painter, topOval.united(bottomOval).adjusted(-5, -5, 5, 5),
                                 {topOval.marginsAdded(stroke), bottomOval.marginsAdded(stroke)}, 6, [&](QPainter &q) {
            q.setBrush(Qt::NoBrush);
            q.setPen(QPen(alpha(ink, 0.22), 10));
            QPainterPath lower;
            lower.arcMoveTo(topOval, 0);
            lower.arcTo(topOval, 0, -180); // angle 0 through π, clockwise on screen: the lower half
            q.drawPath(lower);
            q.setPen(QPen(alpha(ink, 0.18), 10));
            QPainterPath upper;
            upper.arcMoveTo(bottomOval, 180);
            upper.arcTo(bottomOval, 180, -180); // π through 2π: the upper half
            q.drawPath(upper);
        });
        // The grain: the same dots on every paint.
        SeededRandom random(17);
        painter.setPen(Qt::NoPen);
        painter.setBrush(alpha(ink, 0.03));
        for (int i = 0; i < 600; ++i) {
            const double x = a + random.nextDouble() * b;
            const double y = y0 + random.nextDouble() * D;
            const double r = 0.2 + 1.2 * random.nextDouble();
            painter.drawEllipse(QPointF(x, y), r, r);
        }
        painter.setPen(QPen(alpha(ink, 0.09), 0.6));
        for (int i = 1; i <= 7; ++i)
            painter.drawLine(QPointF(a + 6, y0 + i * D / 8 + 1.5 * std::sin(0.9 * i)), QPointF(a + b - 6, y0 + i * D / 8));
        painter.setPen(QPen(alpha(ink, 0.28), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(P);
    }
    painter.restore();
}

void ScrollPainter::paintRods(QPainter &painter, QSizeF size) const
{
    const Geometry g = geometry(size, progress);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintRod(painter, g.leftRod, g.rodWidth, g.bandTop, g.bandHeight);
    paintRod(painter, g.rightRod, g.rodWidth, g.bandTop, g.bandHeight);
    painter.restore();
}

QImage ScrollPainter::picture(QSize size, qreal ratio) const
{
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    paintAsOneJob(image, [this, size](QPainter &into) { paint(into, QSizeF(size)); });
    return image;
}

void ScrollPainter::paintRod(QPainter &painter, double x, double w, double y0, double D) const
{
    if (w <= 0)
        return;
    QLinearGradient body(QPointF(x, 0), QPointF(x + w, 0));
    body.setColorAt(0, alpha(ink, 0.85));
    body.setColorAt(0.35, lightened(wood, 0.25));
    body.setColorAt(0.6, wood);
    body.setColorAt(1, alpha(ink, 0.70));
    QPainterPath bodyPath;
    bodyPath.addRoundedRect(QRectF(x, y0, w, D), 0.35 * w, 0.35 * w);
    painter.fillPath(bodyPath, body);

    painter.setPen(QPen(alpha(ink, 0.12), 0.8));
    for (int i = 0; i < 18; ++i) {
        const double s = 0.06 * w * std::sin(0.7 * i);
        painter.drawLine(QPointF(x + 0.1 * w + s, y0 + i * D / 18), QPointF(x + 0.9 * w - s, y0 + i * D / 18 + 0.5 * D / 18));
    }
    painter.setPen(Qt::NoPen);

    QLinearGradient highlight(QPointF(x + 0.22 * w, 0), QPointF(x + 0.42 * w, 0));
    highlight.setColorAt(0, alpha(white, 0.22));
    highlight.setColorAt(1, alpha(white, 0));
    QPainterPath hl;
    hl.addRoundedRect(QRectF(x + 0.22 * w, y0 + 0.08 * D, 0.18 * w, 0.75 * D), 0.1 * w, 0.1 * w);
    painter.fillPath(hl, highlight);

    paintKnob(painter, QPointF(x + w / 2, y0), w);
    paintKnob(painter, QPointF(x + w / 2, y0 + D), w);
}

void ScrollPainter::paintKnob(QPainter &painter, QPointF c, double s) const
{
    const double k = 0.68 * s;
    painter.setPen(Qt::NoPen);
    painter.setBrush(alpha(ink, 0.9));
    painter.drawEllipse(c, k, k);
    QRadialGradient g(QPointF(c.x() - 0.3 * k, c.y() - 0.3 * k), 1.2 * k);
    g.setColorAt(0, lightened(wood, 0.45));
    g.setColorAt(0.55, wood);
    g.setColorAt(1, ink);
    painter.setBrush(g);
    painter.drawEllipse(c, 0.88 * k, 0.88 * k);
    painter.setBrush(alpha(white, 0.35));
    painter.drawEllipse(QPointF(c.x() - 0.28 * k, c.y() - 0.28 * k), 0.22 * k, 0.22 * k);
}
