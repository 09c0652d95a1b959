/*
 * Animates shared elements from one page to the next. capture records where each visible tagged
 * widget of the outgoing page stands, in host coordinates. flyBetween later matches the incoming
 * page's tagged widgets against those rectangles by tag and starts one overlay per match. Each
 * overlay grabs a picture of its destination, makes the destination fully transparent, and
 * repaints at every animation step at a rectangle interpolated from the captured one to where the
 * destination stands at that moment. When the animation ends, the destination's effect is removed
 * and the overlay deletes itself, so capture must run before the page changes.
 */
#include "app/shared/widgets/animations/shared_element_flight.h"

#include "app/core/theme/app_curves.h"
#include "app/core/theme/app_motion.h"
#include "app/shared/widgets/animations/shared_element.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

// Invisible tagged widgets are skipped, so they never start a flight. If two visible widgets share
// a tag, the one inserted last wins. A null page or host gives an empty map.
QHash<QString, QRect> SharedElementFlight::capture(QWidget *page, QWidget *host)
{
    QHash<QString, QRect> out;
    if (!page || !host)
        return out;
    for (QWidget *w : SharedElement::tagged(page))
        if (w->isVisible())
            out.insert(SharedElement::tagOf(w), QRect(w->mapTo(host, QPoint(0, 0)), w->size()));
    return out;
}

// Incoming tags with no captured rectangle get no flight. Flights delete themselves when they
// finish, so the returned pointers are good only until then.
QList<SharedElementFlight *> SharedElementFlight::flyBetween(QWidget *host, const QHash<QString, QRect> &from,
                                                             QWidget *incoming, int durationMs)
{
    QList<SharedElementFlight *> flights;
    // With instant animations the element is simply in its new place.
    if (!host || !incoming || AppMotion::animationsInstant())
        return flights;
    for (QWidget *w : SharedElement::tagged(incoming)) {
        const auto it = from.constFind(SharedElement::tagOf(w));
        if (it != from.constEnd())
            flights << new SharedElementFlight(host, *it, w, durationMs);
    }
    return flights;
}

SharedElementFlight::SharedElementFlight(QWidget *host, const QRect &from, QWidget *destination, int durationMs)
    : ScaledWidget(host), m_from(from), m_destination(destination), m_host(host), m_anim(new QVariantAnimation(this))
{
    // Clicks pass through the overlay to the pages beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_destination) {
        // Polished before the grab so the picture shows the styled look.
        m_destination->ensurePolished();
        m_picture = m_destination->grab();
        // The destination stays invisible in place while its picture flies.
        auto *hide = new QGraphicsOpacityEffect(m_destination);
        hide->setOpacity(0);
        m_destination->setGraphicsEffect(hide);
    }
    // Covers the whole host so the picture can be painted anywhere between the two rectangles.
    setGeometry(host->rect());
    show();
    // Raised so it paints above the host's other children, including both pages.
    raise();
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    m_anim->setDuration(durationMs);
    m_anim->setEasingCurve(AppCurves::easeInOut());
    // Every value change repaints; paintEvent reads the eased value back through progress().
    connect(m_anim, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_anim, &QVariantAnimation::finished, this, &SharedElementFlight::finish);
    m_anim->start();
}

double SharedElementFlight::progress() const
{
    const QVariant v = m_anim->currentValue();
    // Before the animation has run, currentValue may be invalid; the flight is then drawn at its
    // start.
    return v.isValid() ? v.toDouble() : 0.0;
}

QRect SharedElementFlight::toRect() const
{
    // If the destination or host has been destroyed, the flight stays at its starting rectangle.
    if (!m_destination || !m_host)
        return m_from;
    // Measured afresh on each call, so a destination that moves during layout is still followed.
    return QRect(m_destination->mapTo(m_host, QPoint(0, 0)), m_destination->size());
}

QRectF SharedElementFlight::rectAt(double t) const
{
    // Linear interpolation of each edge. For example, from (0,0,100,40) to (100,200,300,80) at
    // t=0.5 gives (50,100,200,60).
    const QRectF a(m_from), b(toRect());
    return QRectF(a.left() + (b.left() - a.left()) * t, a.top() + (b.top() - a.top()) * t,
                  a.width() + (b.width() - a.width()) * t, a.height() + (b.height() - a.height()) * t);
}

void SharedElementFlight::finish()
{
    // Removing the effect (Qt deletes the old one) makes the destination visible again.
    if (m_destination)
        m_destination->setGraphicsEffect(nullptr);
    hide();
    deleteLater(); // nothing of the flight stays behind
}

void SharedElementFlight::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    const double t = progress();
    const QRectF r = rectAt(t);
    // The radius never exceeds half the height. At t=0.5 radiusAt gives 28 units; in a
    // 40-pixel-high rectangle at scale 1 it is capped at 20.
    const double radius = std::min(pxf(radiusAt(t)), r.height() / 2);
    // Clip outline with square top corners and rounded bottom corners.
    QPainterPath clip;
    clip.moveTo(r.topLeft());
    clip.lineTo(r.topRight());
    clip.lineTo(r.right(), r.bottom() - radius);
    // Bottom-right corner: the arc starts at 0° (right side) and sweeps clockwise to the bottom.
    clip.arcTo(QRectF(r.right() - 2 * radius, r.bottom() - 2 * radius, 2 * radius, 2 * radius), 0, -90);
    clip.lineTo(r.left() + radius, r.bottom());
    // Bottom-left corner: from the bottom (270°) round to the left side (180°).
    clip.arcTo(QRectF(r.left(), r.bottom() - 2 * radius, 2 * radius, 2 * radius), 270, -90);
    clip.closeSubpath();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipPath(clip);
    // The picture keeps the destination's laid-out size and so its shape: it stands top-centred in the
    // moving rectangle, which only clips it.
    const QSizeF size = m_picture.deviceIndependentSize();
    // The source rectangle is in the grab's device pixels, while the target uses
    // device-independent size, so a high-DPI picture is drawn at its logical size.
    p.drawPixmap(QRectF(QPointF(r.center().x() - size.width() / 2, r.top()), size), m_picture, QRectF(m_picture.rect()));
}
