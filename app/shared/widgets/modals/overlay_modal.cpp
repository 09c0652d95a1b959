#include "app/shared/widgets/modals/overlay_modal.h"

#include "app/core/theme/app_curves.h"
#include "app/core/theme/app_motion.h"
#include "app/shared/widgets/layout/scale_context.h"
#include "app/shared/widgets/modals/modal_input_guard.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QVariantAnimation>

OverlayModal::OverlayModal(QWidget *child, bool isDismissible, int durationMs, std::function<void()> onDismiss,
                           ModalAlignment alignment, QWidget *host)
    : ModalBarrier(child, host), m_dismissible(isDismissible), m_onDismiss(std::move(onDismiss)),
      m_alignment(alignment), m_anim(new QVariantAnimation(this)), m_backdrop(this, 5.0)
{
    setProperty("vzOverlay", true);
    // Holds the focus while open: Escape reaches it.
    setFocusPolicy(Qt::StrongFocus);
    setKeepsKeys(true); // keys never leak to the screen behind
    setGeometry(host ? host->rect() : QRect());
    m_backdrop.refresh(rect());
    if (child)
        ScaleContext::broadcast(child);
    m_anim->setDuration(AppMotion::effective(durationMs));
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { onProgress(v.toDouble()); });
    connect(m_anim, &QAbstractAnimation::finished, this, [this] {
        if (m_dismissing) {
            auto done = m_onDismiss;
            if (done)
                done();
        }
    });
    if (host)
        host->installEventFilter(this);
    show();
    raise();
    m_guard = new ModalInputGuard(host, this, this);
    setFocus(Qt::OtherFocusReason);
    m_anim->start();
    // Read back rather than wait for a change: a zero-length run (animations instant) ends inside start().
    onProgress(m_anim->currentValue().toDouble());
}

OverlayModal::~OverlayModal()
{
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
}

double OverlayModal::fade() const { return AppCurves::easeInOut().valueForProgress(m_progress); }
double OverlayModal::contentScale() const
{
    return m_alignment == ModalAlignment::center ? 0.8 + 0.2 * AppCurves::easeOutBack().valueForProgress(m_progress) : 1.0;
}
double OverlayModal::slide() const
{
    if (m_alignment != ModalAlignment::bottomCenter)
        return 0;
    return (1.0 - AppCurves::easeOutCubic().valueForProgress(m_progress)) * childRect().height();
}

QRect OverlayModal::childRect() const { return contentRectAtRest(m_alignment == ModalAlignment::bottomCenter); }

QImage OverlayModal::pictureOf(QWidget *widget) const
{
    // Only what the content paints, on transparency: a grab would fill the box with the window colour, and
    // that square would show around a rounded card for the whole animation.
    const qreal dpr = devicePixelRatioF();
    QImage picture(widget->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    widget->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

bool OverlayModal::isOnContentPicture(QPointF pos) const
{
    if (m_childPicture.isNull())
        return false;
    // Undo the transform paintEvent draws the picture with.
    const QRectF target = childRect();
    const double s = contentScale();
    if (s <= 0)
        return false;
    const QPointF local = (pos - (target.center() + QPointF(0, slide()))) / s
                          + QPointF(target.width() / 2, target.height() / 2);
    const QPoint pixel = (local * m_childPicture.devicePixelRatio()).toPoint();
    return m_childPicture.valid(pixel) && qAlpha(m_childPicture.pixel(pixel)) > 0;
}

void OverlayModal::placeChildren()
{
    if (QWidget *content = child())
        content->setGeometry(childRect());
}

void OverlayModal::onProgress(double v)
{
    m_progress = v;
    placeChildren();
    QWidget *content = child();
    const bool resting = v >= 1.0 && !m_dismissing;
    if (content) {
        if (!resting && m_childPicture.isNull()) {
            content->ensurePolished();
            m_childPicture = pictureOf(content);
        }
        if (resting) {
            m_childPicture = QImage();
            if (!content->isVisible()) {
                content->show();
                // Keyboard focus moves into the content.
                for (QWidget *w : content->findChildren<QWidget *>()) {
                    if (w->isVisibleTo(content) && (w->focusPolicy() & Qt::TabFocus)) {
                        w->setFocus(Qt::OtherFocusReason);
                        break;
                    }
                }
            }
        } else {
            if (content->isVisible()) {
                const bool hadFocus = content->isAncestorOf(QApplication::focusWidget());
                content->hide();
                if (hadFocus)
                    setFocus(Qt::OtherFocusReason);
            }
        }
    }
    update();
}

void OverlayModal::dismiss()
{
    if (m_dismissing)
        return;
    m_dismissing = true;
    QWidget *content = child();
    if (content && content->isVisible()) {
        m_childPicture = pictureOf(content);
        content->hide();
        setFocus(Qt::OtherFocusReason);
    }
    const int at = qRound(m_progress * m_anim->duration());
    m_anim->stop();
    m_anim->setDirection(QAbstractAnimation::Backward);
    // Starting a stopped backward animation rewinds it to its end: set the time afterwards, so a dismissal
    // during the entry plays back from where the entry stood.
    m_anim->start();
    m_anim->setCurrentTime(at);
}

void OverlayModal::paintEvent(QPaintEvent *event)
{
    // The pages under the layer repaint on screen wherever it paints (it is not opaque): there the backdrop is
    // brought up to date. Where a change's blur spreads past that, the layer paints next.
    const QRegion later = m_backdrop.refresh(event->region());
    if (!later.isEmpty())
        update(later);
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    m_backdrop.paint(p, event->region());
    p.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.5 * fade()));
    if (m_childPicture.isNull())
        return;
    const QRectF target = childRect();
    p.save();
    p.setOpacity(qBound(0.0, fade(), 1.0));
    p.translate(target.center() + QPointF(0, slide()));
    p.scale(contentScale(), contentScale());
    p.drawImage(QRectF(-target.width() / 2, -target.height() / 2, target.width(), target.height()), m_childPicture);
    p.restore();
}

bool OverlayModal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // The backdrop is drawn again at the new size when the layer next paints.
        setGeometry(parentWidget()->rect());
        update();
    }
    return ModalBarrier::eventFilter(watched, event);
}

void OverlayModal::setBackdropPages(QWidget *pages)
{
    m_backdrop.setPages(pages);
    update();
}

void OverlayModal::barrierTapped()
{
    if (m_dismissible)
        dismiss();
}
