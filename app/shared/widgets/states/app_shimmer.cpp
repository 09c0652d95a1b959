/*
 * Paints a skeleton placeholder with a light band sweeping across it. The shape's coverage is
 * rendered once per size into a mask: a rounded box for box(), otherwise the hidden shape view.
 * Each frame copies that mask and fills the copy with a gradient whose offset follows a looping
 * 0..1 animation, which is started on show and stopped on hide. Resizing or changing the shape
 * clears the mask, so the next paint rebuilds it.
 */
#include "app/shared/widgets/states/app_shimmer.h"

#include "app/core/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>
#include <limits>

AppShimmer::AppShimmer(QWidget *shape, QWidget *parent, AppShimmerTheme look)
    : ScaledWidget(parent), m_look(look), m_anim(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    m_anim->setDuration(m_look.periodMs);
    // A loop count of -1 repeats the sweep until hideEvent stops it.
    m_anim->setLoopCount(-1);
    // Each animation step only schedules a repaint; paintEvent reads the current value itself.
    connect(m_anim, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    setShape(shape);
}

AppShimmer *AppShimmer::box(double height, std::optional<double> width, double borderRadius, QWidget *parent)
{
    auto *s = new AppShimmer(nullptr, parent);
    s->m_box = BoxShape{height, width, borderRadius};
    // An infinite height, or a missing or infinite width, makes that direction Expanding, and
    // sizeHint reports 0 for it.
    const bool fillH = std::isinf(height);
    const bool fillW = !width || std::isinf(*width);
    s->setSizePolicy(fillW ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                     fillH ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    return s;
}

void AppShimmer::setShape(QWidget *shape)
{
    if (m_shape == shape)
        return;
    if (m_shape)
        m_shape->deleteLater();
    m_shape = shape;
    if (m_shape) {
        m_shape->setParent(this);
        m_shape->hide(); // drawn only through the mask
    }
    // Clearing the mask makes the next paint rebuild it from the new shape.
    m_mask = QImage();
    updateGeometry();
    update();
}

QSize AppShimmer::sizeHint() const
{
    if (m_box) {
        const double h = std::isinf(m_box->height) ? 0 : m_box->height;
        const double w = !m_box->width || std::isinf(*m_box->width) ? 0 : *m_box->width;
        return QSize(px(w), px(h));
    }
    return m_shape ? m_shape->sizeHint() : QSize();
}

double AppShimmer::value() const { return m_anim->currentValue().toDouble(); }

QColor AppShimmer::baseColor() const { return theme().colorScheme.dark ? m_look.darkBase : m_look.lightBase; }
QColor AppShimmer::highlightColor() const
{
    return theme().colorScheme.dark ? m_look.darkHighlight : m_look.lightHighlight;
}

QLinearGradient AppShimmer::gradientAt(double v) const
{
    // Top-left to bottom-right over the bounds, moved sideways by 2w(2v − 1): the band enters two widths to
    // the left and leaves two widths to the right.
    const double w = width();
    // For example, v = 0 gives dx = -2w and v = 1 gives dx = +2w, so the band at 0.3 of the
    // gradient starts off the left and ends off the right; v = 0.5 leaves it unshifted.
    const double dx = 2 * w * (2 * v - 1);
    QLinearGradient g(QPointF(dx, 0), QPointF(w + dx, height()));
    // The highlight peaks at 0.3 and fades back to the base colour by 0.1 and by 0.4; PadSpread
    // keeps everything beyond the ends at the base colour.
    g.setColorAt(0, baseColor());
    g.setColorAt(0.1, baseColor());
    g.setColorAt(0.3, highlightColor());
    g.setColorAt(0.4, baseColor());
    g.setColorAt(1, baseColor());
    g.setSpread(QGradient::PadSpread);
    return g;
}

QColor AppShimmer::colorAt(QPointF p, double v) const
{
    // The painter is translated by -p, so the unit square at p lands on the image's only pixel,
    // which then holds the gradient's colour there.
    QImage one(1, 1, QImage::Format_ARGB32);
    QPainter painter(&one);
    painter.translate(-p);
    painter.fillRect(QRectF(p, QSizeF(1, 1)), gradientAt(v));
    painter.end();
    return one.pixelColor(0, 0);
}

void AppShimmer::buildMask()
{
    ++m_maskBuilds;
    m_mask = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    m_mask.fill(Qt::transparent);
    QPainter p(&m_mask);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_box) {
        QPainterPath path;
        const double r = pxf(m_box->radius);
        path.addRoundedRect(QRectF(rect()), r, r);
        p.fillPath(path, Qt::white);
    } else if (m_shape) {
        // The shape is resized to the widget before rendering, so its coverage matches the mask's
        // size.
        m_shape->resize(size());
        m_shape->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}

void AppShimmer::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0)
        return;
    // A cleared mask is null and its size never matches the positive size checked above, so it is
    // rebuilt here; otherwise the cached mask is reused.
    if (m_mask.size() != size())
        buildMask();
    // The gradient is painted on a copy, so the cached mask keeps only the coverage.
    QImage frame = m_mask;
    {
        QPainter p(&frame);
        // SourceIn keeps the gradient only where the mask has alpha and scales it by that alpha,
        // so antialiased edges stay soft.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(frame.rect(), gradientAt(value()));
    }
    QPainter(this).drawImage(0, 0, frame);
}

void AppShimmer::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
    // A show while the sweep is already running does not restart it from the start.
    if (m_anim->state() != QAbstractAnimation::Running)
        m_anim->start();
}

void AppShimmer::hideEvent(QHideEvent *event)
{
    ScaledWidget::hideEvent(event);
    m_anim->stop();
}

void AppShimmer::resizeEvent(QResizeEvent *event)
{
    ScaledWidget::resizeEvent(event);
    m_mask = QImage();
}
