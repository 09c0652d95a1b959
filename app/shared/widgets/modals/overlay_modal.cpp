#include "app/shared/widgets/modals/overlay_modal.h"

#include "app/core/theme/app_curves.h"
#include "app/core/theme/app_motion.h"
#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/layout/scale_context.h"
#include "app/shared/widgets/modals/modal_input_guard.h"
#include "app/shared/widgets/painting/gaussian_blur.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

OverlayModal::OverlayModal(QWidget *child, bool isDismissible, int durationMs, std::function<void()> onDismiss,
                           ModalAlignment alignment, QWidget *host)
    : ScaledWidget(host), m_child(child), m_dismissible(isDismissible), m_onDismiss(std::move(onDismiss)),
      m_alignment(alignment), m_anim(new QVariantAnimation(this))
{
    setProperty("vzOverlay", true);
    // Holds the focus while open (Escape reaches it): read as a dialog named by its child, else its first text
    // (the card's title).
    setFocusPolicy(Qt::StrongFocus);
    KitAccessibility::setRole(this, QAccessible::Dialog);
    if (m_child) {
        const AppText *title = m_child->findChild<AppText *>();
        setAccessibleName(!m_child->accessibleName().isEmpty() ? m_child->accessibleName() : title ? title->text() : QString());
    }
    setGeometry(host ? host->rect() : QRect());
    takeSnapshot();
    if (m_child) {
        m_child->setParent(this);
        m_child->installEventFilter(this);
        ScaleContext::broadcast(m_child);
    }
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

void OverlayModal::takeSnapshot()
{
    QWidget *host = parentWidget();
    if (!host || host->width() <= 0 || host->height() <= 0)
        return;
    const qreal dpr = host->devicePixelRatioF();
    QImage img((host->size() * dpr), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(host->palette().window().color());
    {
        QPainter p(&img);
        // Everything of the host except the modal layers.
        for (QObject *o : host->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (!w || !w->isVisible() || w->property("vzOverlay").toBool())
                continue;
            // A background only where the widget fills one on screen: a see-through layer (a transparent dialog
            // route) would otherwise cover the page under it with the window colour.
            const QWidget::RenderFlags flags = w->autoFillBackground()
                                                   ? QWidget::RenderFlags(QWidget::DrawWindowBackground | QWidget::DrawChildren)
                                                   : QWidget::RenderFlags(QWidget::DrawChildren);
            w->render(&p, w->pos(), QRegion(), flags);
        }
    }
    GaussianBlur::apply(img, 5.0 * dpr);
    img.setDevicePixelRatio(dpr);
    m_backdrop = img;
}

QRect OverlayModal::childRect() const
{
    if (!m_child)
        return {};
    const QSize hint = m_child->sizeHint();
    const int w = qMin(width(), qMax(hint.width(), m_child->minimumSizeHint().width()));
    const int h = qMin(height(), m_child->hasHeightForWidth() ? m_child->heightForWidth(w) : hint.height());
    const int x = (width() - w) / 2;
    const int y = m_alignment == ModalAlignment::center ? (height() - h) / 2 : height() - h;
    return QRect(x, y, w, h);
}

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

void OverlayModal::placeChild()
{
    if (m_child)
        m_child->setGeometry(childRect());
}

void OverlayModal::onProgress(double v)
{
    m_progress = v;
    placeChild();
    const bool resting = v >= 1.0 && !m_dismissing;
    if (m_child) {
        if (!resting && m_childPicture.isNull()) {
            m_child->ensurePolished();
            m_childPicture = pictureOf(m_child);
        }
        if (resting) {
            m_childPicture = QImage();
            if (!m_child->isVisible()) {
                m_child->show();
                // Keyboard focus moves into the content.
                for (QWidget *w : m_child->findChildren<QWidget *>()) {
                    if (w->isVisibleTo(m_child) && (w->focusPolicy() & Qt::TabFocus)) {
                        w->setFocus(Qt::OtherFocusReason);
                        break;
                    }
                }
            }
        } else {
            if (m_child->isVisible()) {
                const bool hadFocus = m_child->isAncestorOf(QApplication::focusWidget());
                m_child->hide();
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
    if (m_child && m_child->isVisible()) {
        m_childPicture = pictureOf(m_child);
        m_child->hide();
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

void OverlayModal::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_backdrop.isNull())
        p.drawImage(rect(), m_backdrop);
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

void OverlayModal::resizeEvent(QResizeEvent *event)
{
    ScaledWidget::resizeEvent(event);
    placeChild();
}

void OverlayModal::scaleChanged()
{
    ScaledWidget::scaleChanged();
    placeChild();
}

bool OverlayModal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        // A new snapshot at the new size: hide the layer from its own picture.
        takeSnapshot();
        update();
    } else if (watched == m_child && event->type() == QEvent::LayoutRequest) {
        placeChild();
    }
    return ScaledWidget::eventFilter(watched, event);
}

void OverlayModal::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // nothing beneath the modal can be used
    // While the content is drawn from its picture (entry and exit), a press on it is no tap on the barrier.
    m_barrierPressed = event->button() == Qt::LeftButton && !isOnContentPicture(event->position());
}

void OverlayModal::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool tap = m_barrierPressed && rect().contains(event->position().toPoint());
    m_barrierPressed = false;
    if (tap && m_dismissible)
        dismiss();
}

void OverlayModal::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (m_dismissible)
            dismiss(); // Escape acts as a tap on the backdrop
        return;
    }
    event->accept(); // keys never leak to the screen behind
}
