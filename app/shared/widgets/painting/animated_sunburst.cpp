#include "app/shared/widgets/painting/animated_sunburst.h"

#include "app/shared/widgets/painting/ray_fan.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRadialGradient>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {
constexpr double pi = 3.14159265358979323846;
// The rays turn 9 degrees a second: 30 frames a second look as smooth as the screen's 60 and cost half,
// because every frame also repaints the page drawn over the sunburst.
constexpr int kFrameMs = 33;
} // namespace

AnimatedSunburst::AnimatedSunburst(Settings settings, QWidget *parent)
    : ScaledWidget(parent), m_settings(settings), m_controller(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // With opaque colours every frame covers the whole box, so nothing under it needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent, paintsOpaque());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    m_controller->setDuration(qMax(1, m_settings.periodMs));
    m_controller->setLoopCount(-1);
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this] {
        const int now = m_controller->currentLoop() * m_controller->duration() + m_controller->currentTime();
        if (now >= m_lastFrameMs && now - m_lastFrameMs < kFrameMs)
            return;
        m_lastFrameMs = now;
        update();
    });
}

QColor AnimatedSunburst::mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

bool AnimatedSunburst::paintsOpaque() const
{
    return m_settings.light.alpha() == 255 && m_settings.deep.alpha() == 255;
}

double AnimatedSunburst::turnDegrees() const
{
    const QVariant v = m_controller->currentValue();
    return (v.isValid() ? v.toDouble() : 0.0) * 360.0;
}

QColor AnimatedSunburst::rayColour() const
{
    QColor ray = m_settings.light;
    ray.setAlphaF(0.15);
    return ray;
}

void AnimatedSunburst::rebuild(QSize size, qreal dpr)
{
    ++m_builds;
    m_cachedSize = size;
    m_cachedRatio = dpr;
    const double W = size.width(), H = size.height();
    m_centre = QPointF(W / 2, H);
    const double R = 1.5 * std::sqrt(W * W + H * H); // the background's gradient radius

    QImage background(size * dpr, QImage::Format_ARGB32_Premultiplied);
    background.setDevicePixelRatio(dpr);
    background.fill(Qt::transparent);
    {
        QPainter p(&background);
        QRadialGradient g(m_centre, R);
        g.setColorAt(0, mix(m_settings.light, m_settings.deep, 0.4));
        g.setColorAt(1, m_settings.deep);
        p.fillRect(QRectF(0, 0, W, H), g);
    }
    QImage core(size * dpr, QImage::Format_ARGB32_Premultiplied);
    core.setDevicePixelRatio(dpr);
    core.fill(Qt::transparent);
    {
        QPainter p(&core);
        p.setRenderHint(QPainter::Antialiasing);
        const double coreR = 0.7 * W;
        QRadialGradient g(m_centre, coreR);
        QColor white90 = Qt::white, light70 = m_settings.light, light0 = m_settings.light;
        white90.setAlphaF(0.9);
        light70.setAlphaF(0.7);
        light0.setAlphaF(0);
        g.setColorAt(0, white90);
        g.setColorAt(0.25, light70);
        g.setColorAt(1, light0);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(m_centre, coreR, coreR);
    }
    // Both glows are round about the middle of the bottom edge: exact mirror images, the fan keeps half of each.
    mirrorLeftHalf(background);
    mirrorLeftHalf(core);
    m_frame = QImage();
    if (paintsOpaque()) {
        m_layers = RayFanLayers(std::move(background), std::move(core), rayColour());
    } else {
        m_background = std::move(background);
        m_core = std::move(core);
    }
}

void AnimatedSunburst::paintFrame(QPainter &p)
{
    if (width() <= 0 || height() <= 0)
        return;
    // A window moved to a screen of another scale keeps its size but needs pictures of other pixels.
    const qreal dpr = devicePixelRatioF();
    if (size() != m_cachedSize || dpr != m_cachedRatio)
        rebuild(size(), dpr);
    const double turn = turnDegrees() * pi / 180;
    const int raySlots = qMax(2, m_settings.raySlots);
    p.save();
    p.setClipRect(rect());
    if (paintsOpaque()) {
        // The background covers every pixel with opaque colour, and the rays and the core over it keep it
        // opaque: the frame replaces what is under it, so it is composed straight into the page's pixels
        // when the painter draws on an image pixel for pixel, and otherwise copied onto the page.
        if (composeOntoPage(p, dpr, turn, raySlots)) {
            p.restore();
            return;
        }
        m_layers.compose(m_frame, m_centre * dpr, turn, raySlots);
        QImage opaque(m_frame.constBits(), m_frame.width(), m_frame.height(), m_frame.bytesPerLine(),
                      QImage::Format_RGB32);
        opaque.setDevicePixelRatio(dpr);
        p.drawImage(0, 0, opaque);
    } else {
        // What lies under shows through: the rays on the background, then the core, each blended onto it.
        m_frame = m_background.copy();
        blendRayFan(m_frame, m_centre * dpr, turn, raySlots, rayColour());
        p.drawImage(0, 0, m_frame);
        p.drawImage(0, 0, m_core);
    }
    p.restore();
}

bool AnimatedSunburst::composeOntoPage(QPainter &p, qreal dpr, double turn, int raySlots)
{
    QPaintEngine *engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return false;
    auto *page = static_cast<QImage *>(engine->paintDevice());
    // Only a plain copy of opaque pixels: one frame pixel to one page pixel, nothing blended or faded.
    const QTransform toPage = p.deviceTransform();
    if (p.compositionMode() != QPainter::CompositionMode_SourceOver || p.opacity() != 1 ||
        toPage.type() > QTransform::TxScale || toPage.m11() != dpr || toPage.m22() != dpr ||
        toPage.dx() != std::floor(toPage.dx()) || toPage.dy() != std::floor(toPage.dy()))
        return false;
    const QPoint offset(int(toPage.dx()), int(toPage.dy()));
    // What Qt lets this paint reach on the page; widgets above the sunburst keep the rest. Kept to one scale,
    // where the page's pixels and the widget's coincide.
    QRegion area(QRect(QPoint(0, 0), m_layers.size()));
    const QRegion reach = engine->systemClip();
    if (!reach.isEmpty()) {
        if (dpr != 1)
            return false;
        area &= reach.translated(-offset);
    }
    m_layers.composeInto(*page, offset, area, m_centre * dpr, turn, raySlots);
    return true;
}

void AnimatedSunburst::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintFrame(p);
}

void AnimatedSunburst::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
    if (m_controller->state() != QAbstractAnimation::Running)
        m_controller->start();
}

void AnimatedSunburst::hideEvent(QHideEvent *event)
{
    ScaledWidget::hideEvent(event);
    m_controller->stop();
}
