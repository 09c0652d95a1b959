#include "app/shared/widgets/painting/decorative_scroll.h"

#include "app/core/theme/app_curves.h"
#include "app/shared/widgets/painting/picture_job.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPauseAnimation>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

DecorativeScroll::DecorativeScroll(QWidget *content, Colors colors, QMarginsF padding, int unrollMs, QWidget *parent)
    : ScaledWidget(parent), m_colors(colors), m_padding(padding), m_window(new QWidget(this)), m_content(content),
      m_opacity(new QGraphicsOpacityEffect(this)), m_controller(new QVariantAnimation(this)),
      m_sequence(new QSequentialAnimationGroup(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The content keeps its own layer: the unroll only moves the clip window and the painter.
    m_window->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    if (m_content) {
        m_content->setParent(m_window);
        followLayoutRequests(m_content, LayoutAnswer::grow | LayoutAnswer::place);
        m_opacity->setOpacity(0);
        m_content->setGraphicsEffect(m_opacity);
    }
    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    m_controller->setDuration(unrollMs);
    m_controller->setEasingCurve(AppCurves::easeOutBack());
    m_sequence->addPause(startDelayMs);
    m_sequence->addAnimation(m_controller);
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this] {
        // Held open while the curve overshoots: nothing moves, so nothing is placed or painted again.
        const double p = progress();
        if (p == m_shownProgress)
            return;
        const double before = m_shownProgress;
        m_shownProgress = p;
        placeChildren();
        // Fading in, the content is drawn through its window as it was and as it is now: one rectangle around all
        // (Qt paints a region of several rectangles span by span, handing each fill to its threads).
        QRect dirty = repaintedOnStep(before, p);
        const QMarginsF pad = paddingPx();
        for (const double at : {before, p}) {
            const Reveal r = revealFor(width(), pad, at);
            if (m_content && r.opacity > 0)
                dirty |= contentWindowAt(r.fraction).window;
        }
        update(dirty);
    });
}

double DecorativeScroll::progress() const
{
    const QVariant v = m_controller->currentValue();
    return std::clamp(v.isValid() ? v.toDouble() : 0.0, 0.0, 1.0);
}

QMarginsF DecorativeScroll::paddingPx() const
{
    const double s = scale();
    // The content never starts under a rod: the rods keep their painted width whatever the scale.
    const double clear = ScrollPainter::geometry(QSizeF(width(), 1), 1).rodWidth + 6 * s;
    return QMarginsF(std::max(m_padding.left() * s, clear), m_padding.top() * s, std::max(m_padding.right() * s, clear),
                     m_padding.bottom() * s);
}

DecorativeScroll::Reveal DecorativeScroll::revealFor(double W, QMarginsF pad, double p)
{
    const ScrollPainter::Geometry g = ScrollPainter::geometry(QSizeF(W, 1), p);
    const double l = pad.left(), r = pad.right();
    const double lo = l, hi = std::max(l, W - r);
    Reveal out;
    out.left = std::clamp(g.centre + g.rodWidth - g.centre * p, lo, hi);
    out.right = std::clamp(g.centre + (W - g.rodWidth - g.centre) * p, lo, hi);
    const double inner = W - l - r;
    out.fraction = inner > 0 ? std::clamp(std::clamp(out.right - out.left, 0.0, inner) / inner, 0.0, 1.0) : 0.0;
    const double t = std::clamp((p - 0.4) / 0.6, 0.0, 1.0);
    out.opacity = std::clamp(AppCurves::easeIn().valueForProgress(t), 0.0, 1.0);
    return out;
}

QRect DecorativeScroll::repaintedOnStep(double from, double to) const
{
    // Both frames of a step within the unroll lie inside their pictures' reach; the closed scroll lies inside the
    // reach of progress 0. Without the pictures (or at rest) the whole scroll repaints.
    if (!m_unrolling || !m_unrolling->fits(size(), devicePixelRatioF()) || from >= 1 || to >= 1)
        return rect();
    return (m_unrolling->reach(from) | m_unrolling->reach(to)).toAlignedRect() & rect();
}

DecorativeScroll::Reveal DecorativeScroll::reveal() const { return revealFor(width(), paddingPx(), progress()); }

ScrollPainter DecorativeScroll::painter() const
{
    return ScrollPainter{m_colors.parchment, m_colors.wood, m_colors.ink, progress()};
}

int DecorativeScroll::heightForWidth(int width) const
{
    const QMarginsF pad = paddingPx();
    const int inner = qMax(0, qRound(width - pad.left() - pad.right()));
    int contentH = 0;
    if (m_content)
        contentH = m_content->hasHeightForWidth() ? m_content->heightForWidth(inner) : m_content->sizeHint().height();
    return contentH + qRound(pad.top() + pad.bottom());
}

QSize DecorativeScroll::sizeHint() const
{
    const int w = m_content ? m_content->sizeHint().width() + qRound(paddingPx().left() + paddingPx().right()) : px(300);
    return QSize(w, heightForWidth(w));
}

void DecorativeScroll::placeChildren()
{
    const QMarginsF pad = paddingPx();
    const double inner = qMax(0.0, width() - pad.left() - pad.right());
    const Reveal r = reveal();
    const int contentH = m_content ? (m_content->hasHeightForWidth() ? m_content->heightForWidth(qRound(inner))
                                                                     : m_content->sizeHint().height())
                                   : 0;
    // The window stands where it rests: until then its content draws nothing of its own (the scroll draws its
    // picture through the window it has at each step), so a step of the unroll moves no widget.
    m_window->setGeometry(QRectF(pad.left(), pad.top(), inner, contentH).toRect());
    if (m_content) {
        m_content->setGeometry(QRectF(0, 0, inner, contentH).toRect());
        // Fading in, the content is drawn by the scroll from a picture of it (see paintEvent): its text laid out
        // and painted again on every frame would cost more than the parchment. Its own layer stays empty then.
        const bool fading = r.opacity > 0 && r.opacity < 1;
        if (fading)
            keepContentPicture();
        else if (r.opacity >= 1 && !m_contentPicture.isNull())
            QTimer::singleShot(0, this, [this] {
                if (reveal().opacity >= 1)
                    m_contentPicture = QImage(); // let go of after the frame where the unroll came to rest
            });
        m_opacity->setOpacity(fading ? 0 : r.opacity);
        // Unrolled, the content draws as itself: an effect would also draw it, shifted and out of place, into any
        // grab of the page (a modal's blurred backdrop), and leave the scroll empty there.
        m_opacity->setEnabled(r.opacity < 1);
    }
}

DecorativeScroll::ContentWindow DecorativeScroll::contentWindowAt(double fraction) const
{
    // At the top-left corner inside the padding, `fraction` of the inner width wide, the content centred in it so
    // that the window shows the content's middle part.
    const QMarginsF pad = paddingPx();
    const double inner = qMax(0.0, width() - pad.left() - pad.right());
    const double windowW = inner * fraction;
    const int contentH = m_content ? m_content->height() : 0;
    return {QRectF(pad.left(), pad.top(), windowW, contentH).toRect(),
            QRectF((windowW - inner) / 2, 0, inner, contentH).toRect().topLeft()};
}

bool DecorativeScroll::contentFading() const
{
    const double opacity = reveal().opacity;
    return m_content && opacity > 0 && opacity < 1;
}

void DecorativeScroll::keepContentPicture()
{
    // Rendering first delivers the resizes still pending, which place the children again: those leave it to this.
    if (m_takingContentPicture)
        return;
    m_takingContentPicture = true;
    const qreal ratio = devicePixelRatioF();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QSize pixels = (QSizeF(m_content->size()) * ratio).toSize();
        if (!m_contentPicture.isNull() && m_contentPicture.size() == pixels && m_contentPicture.devicePixelRatio() == ratio)
            break;
        m_contentPicture = QImage();
        if (pixels.isEmpty())
            break;
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        // As the fading layer would draw it: the content and its children, without the effect itself.
        m_opacity->setEnabled(false);
        m_content->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        m_opacity->setEnabled(true);
        m_contentPicture = std::move(image);
    }
    m_takingContentPicture = false;
}

QImage DecorativeScroll::picture()
{
    // The parchment is a costly picture, and once unrolled it is painted again whenever anything over it
    // changes: the last one is kept while its progress, size and resolution stay.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    const double p = progress();
    if (!m_picture.isNull() && m_pictureProgress == p && m_picture.size() == pixels && m_picture.devicePixelRatio() == ratio)
        return m_picture;
    const bool kept = m_unrolling && m_unrolling->fits(size(), ratio);
    if (p > 0 && p < 1) {
        // Unrolling: every frame shows a new progress, laid down from the pictures kept for this size.
        m_picture = QImage(); // let go of the last frame, so that the next is painted over it
        m_picture = unrollingPictures().frame(p);
    } else if (p >= 1 && kept) {
        // Open: the pictures of the unroll hold the open scroll already; it stays, the rest goes once this frame
        // is shown (letting go of a few window-sized pictures takes a while of its own).
        m_picture = m_unrolling->open();
        m_restedPictures = std::move(m_unrolling);
        QTimer::singleShot(0, this, [this] { m_restedPictures.reset(); });
    } else {
        // Closed, the pictures being painted for the unroll ahead stay; open, one picture is enough.
        if (p >= 1)
            m_unrolling.reset();
        m_picture = painter().picture(size(), ratio);
    }
    m_pictureProgress = p;
    return m_picture;
}

bool DecorativeScroll::closedPicture()
{
    // Closed, the scroll is its two rods in the middle: painted on a picture as wide as they reach, not the
    // whole scroll's, which the window's first paint would otherwise allocate, clear and copy. Whole pixels of the
    // area must be whole device pixels for the pixels to be the very same.
    const qreal ratio = devicePixelRatioF();
    if (ratio != std::round(ratio) || size().isEmpty())
        return false;
    const ScrollPainter::Geometry g = ScrollPainter::geometry(QSizeF(size()), 0);
    const double knobs = std::ceil(0.2 * g.rodWidth) + 2; // the knobs stand out past the rods on both sides
    const int left = std::max(0, int(std::floor(g.leftRod - knobs)));
    const int right = std::min(width(), int(std::ceil(g.rightRod + g.rodWidth + knobs)));
    const QRect strip(left, 0, std::max(0, right - left), height());
    if (!m_closedPicture.isNull() && m_closedAt == strip.topLeft() && m_closedPicture.devicePixelRatio() == ratio &&
        m_closedPicture.size() == strip.size() * int(ratio))
        return true;
    QImage image(strip.size() * int(ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    const QSizeF area(size());
    paintAsOneJob(image, [this, area, left](QPainter &into) {
        into.translate(-left, 0);
        painter().paint(into, area);
    });
    m_closedPicture = std::move(image);
    m_closedAt = strip.topLeft();
    return true;
}

const ScrollPictures &DecorativeScroll::unrollingPictures()
{
    const qreal ratio = devicePixelRatioF();
    if (!m_unrolling || !m_unrolling->fits(size(), ratio))
        m_unrolling = std::make_unique<ScrollPictures>(painter(), size(), ratio);
    return *m_unrolling;
}

void DecorativeScroll::prepareUnroll()
{
    // Begun while the start delay runs, the pictures of the unroll are ready before its first moving frame.
    if (!isVisible() || size().isEmpty() || m_sequence->state() != QAbstractAnimation::Running || progress() >= 1)
        return;
    unrollingPictures();
    // Taking it repaints the content's place once (its fading layer is switched off and on): within the start
    // delay, not in a step. Not within the show itself: the layout requests the show posts come first, and the
    // content laid out anew would throw a picture taken before them away.
    if (m_content && !m_contentPictureDue) {
        m_contentPictureDue = true;
        QMetaObject::invokeMethod(this, [this] {
            m_contentPictureDue = false;
            if (isVisible() && m_sequence->state() != QAbstractAnimation::Stopped && reveal().opacity < 1)
                keepContentPicture();
        }, Qt::QueuedConnection);
    }
}

void DecorativeScroll::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double p = progress();
    if (p > 0 && p < 1) {
        // A frame of the unroll is laid down from its pictures straight where the window paints: a frame picture
        // painted first and copied would pass over every pixel of the strip twice more.
        m_picture = QImage();
        unrollingPictures().paintFrame(painter, p);
    } else if (p <= 0 && closedPicture()) {
        painter.drawImage(m_closedAt, m_closedPicture);
    } else {
        painter.drawImage(0, 0, picture());
    }
    if (contentFading() && !m_contentPicture.isNull()) {
        // Where the content window shows it, as its layer would at this opacity.
        const Reveal r = reveal();
        const ContentWindow at = contentWindowAt(r.fraction);
        painter.setClipRect(at.window);
        painter.setOpacity(r.opacity);
        painter.drawImage(at.window.topLeft() + at.content, m_contentPicture);
    }
}

void DecorativeScroll::showEvent(QShowEvent *event)
{
    ScaledWidget::showEvent(event);
    if (m_sequence->state() == QAbstractAnimation::Stopped && m_sequence->currentTime() == 0)
        m_sequence->start();
    prepareUnroll();
}

void DecorativeScroll::resizeEvent(QResizeEvent *event)
{
    ScaledWidget::resizeEvent(event);
    prepareUnroll(); // a new size needs its own pictures
}

void DecorativeScroll::hideEvent(QHideEvent *event)
{
    ScaledWidget::hideEvent(event);
    m_picture = QImage(); // nothing kept for a scroll no one sees
    m_closedPicture = QImage();
    m_unrolling.reset();
    m_restedPictures.reset();
    m_contentPicture = QImage();
    if (m_sequence->state() != QAbstractAnimation::Running)
        return;
    // Nothing runs while the scroll is not shown: within the delay the unroll never starts, later it ends open.
    if (m_sequence->currentTime() < startDelayMs)
        m_sequence->stop();
    else
        m_sequence->setCurrentTime(m_sequence->totalDuration());
}

void DecorativeScroll::layoutRequestSeen(QWidget *)
{
    m_contentPicture = QImage(); // laid out anew, it draws anew
}
