/*
 * Queues snack bar requests and shows them one at a time over a hosted content widget. show()
 * enqueues and calls next() only when no view is up; next() builds a SnackBarView, places it and
 * runs a sequence of fade in, pause for the request's duration and fade out, whose end discards
 * the view and calls next() again. placeView() centres the bar near the bottom, lifts it above any
 * visible descendant of the child marked by keepClear(), and runs again on resize and scale
 * changes.
 */
#include "app/shared/widgets/modals/snack_bar_messenger.h"

#include "app/core/theme/app_motion.h"
#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scale_context.h"
#include "app/shared/widgets/layout/widget_disposal.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPainter>
#include <QPainterPath>
#include <QPauseAnimation>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

SnackBarView::SnackBarView(const SnackBarRequest &request, bool centred, QWidget *parent)
    : ScaledWidget(parent), m_centred(centred), m_text(new AppText(request.message, AppTextVariant::bodyMedium, this))
{
    const auto &bar = theme().components.snackBar;
    m_background = request.backgroundColor.value_or(bar.background);
    m_text->setFontSize(bar.text.fontSize);
    m_text->setFontWeight(bar.text.fontWeight);
    m_text->setColor(bar.text.color);
    m_text->setLineHeight(bar.text.height);
    m_text->setTextAlign(centred ? Qt::AlignHCenter : Qt::AlignLeft);
    // Clicks and taps pass through the bar to the content beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setProperty("vzOverlay", true);
    m_text->setVisible(false); // until the entry fade starts
}

QString SnackBarView::message() const { return m_text->text(); }

// 16 of padding on each side and 14 above and below, matching placeChildren: at width 370 the text
// wraps in 338 and the bar is the text's height plus 28.
int SnackBarView::heightFor(int width) const { return m_text->heightForWidth(width - px(32)) + px(28); }

void SnackBarView::placeChildren()
{
    m_text->setGeometry(px(16), px(14), width() - px(32), height() - px(28));
}

void SnackBarView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // This opacity fades only what this widget paints; the AppText child paints itself, so
    // setOpacity hides it instead once the opacity is nearly zero.
    p.setOpacity(m_opacity);
    QPainterPath shape;
    const double r = pxf(theme().components.snackBar.radius);
    shape.addRoundedRect(QRectF(rect()), r, r);
    p.fillPath(shape, m_background);
}

void SnackBarView::setOpacity(double opacity)
{
    m_opacity = opacity;
    // Shown and hidden here, never from the paint handler (which must not change the widget tree).
    m_text->setVisible(m_opacity > 0.01);
    update();
}

namespace {
constexpr const char *keepClearProperty = "snackBarKeepsClear";
}

SnackBarMessenger::SnackBarMessenger(QWidget *child, QWidget *parent) : ScaledWidget(parent) { setChild(child); }

void SnackBarMessenger::setChild(QWidget *child)
{
    // The previous child is handed to deleteLater, so it goes once control returns to the event
    // loop.
    if (m_child)
        m_child->deleteLater();
    m_child = child;
    if (m_child) {
        m_child->setParent(this);
        m_child->setGeometry(rect());
        m_child->show();
        // Lowered so a snack bar, raised in next(), stays above the content.
        m_child->lower();
        ScaleContext::broadcast(m_child);
    }
}

SnackBarMessenger *SnackBarMessenger::of(const QWidget *context)
{
    // Starts at `context` itself, so a messenger passed in returns itself; null when neither it
    // nor any ancestor is one.
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (auto *m = qobject_cast<const SnackBarMessenger *>(w))
            return const_cast<SnackBarMessenger *>(m);
    }
    return nullptr;
}

void SnackBarMessenger::show(const SnackBarRequest &request)
{
    m_queue.enqueue(request);
    // Only when nothing is shown: otherwise the running bar's finished handler dequeues this one.
    if (!m_view)
        next();
}

void SnackBarMessenger::next()
{
    if (m_queue.isEmpty())
        return;
    const SnackBarRequest request = m_queue.dequeue();
    // Centred text on windows of the tablet class, start-aligned on narrower ones.
    auto *view = new SnackBarView(request, ResponsiveLayout::isTablet(this), this);
    m_view = view;
    placeView();
    view->show();
    view->raise();

    // Parented to the messenger; the two fades and the pause added to the group are owned by it
    // and go with it.
    auto *life = new QSequentialAnimationGroup(this);
    auto fade = [view](double from, double to) {
        auto *a = new QVariantAnimation;
        a->setDuration(AppMotion::effective(transitionMs));
        a->setStartValue(from);
        a->setEndValue(to);
        QObject::connect(a, &QVariantAnimation::valueChanged, view, [view](const QVariant &v) { view->setOpacity(v.toDouble()); });
        return a;
    };
    life->addAnimation(fade(0, 1));
    // Holds the bar fully visible for the request's duration, 4000 ms unless the request sets
    // another.
    life->addAnimation(new QPauseAnimation(static_cast<int>(request.duration.count()), life));
    life->addAnimation(fade(1, 0));
    connect(life, &QAbstractAnimation::finished, this, [this, view, life] {
        discardWidget(view);
        life->deleteLater();
        // Cleared only if it still points at this view, then the next queued request, if any,
        // starts.
        if (m_view == view)
            m_view = nullptr;
        next();
    });
    m_life = life;
    life->start();
}

void SnackBarMessenger::placeView()
{
    if (!m_view)
        return;
    const std::optional<double> fixed = theme().components.snackBar.width;
    // Floating margins: 15 left and right, 10 below.
    const int w = fixed ? qMin(width(), px(*fixed)) : width() - px(30);
    const int h = m_view->heightFor(w);
    // Centred horizontally with its bottom 10 above the messenger's bottom edge: on a 400-wide
    // window at scale 1 with no fixed width, w is 370 and x is 15.
    QRect place((width() - w) / 2, height() - px(10) - h, w, h);
    // Lifted above whatever shown part must stay clear (each lift may meet the next one up).
    if (m_child) {
        QList<QRect> clear;
        for (QWidget *part : m_child->findChildren<QWidget *>())
            if (part->property(keepClearProperty).toBool() && part->isVisible())
                clear << QRect(part->mapTo(this, QPoint(0, 0)), part->size());
        // Repeats until a pass moves nothing, since lifting above one part can land the bar on
        // another; a lift that would put the bar's top above 0 is skipped, leaving it where it is.
        for (bool moved = true; moved;) {
            moved = false;
            for (const QRect &r : std::as_const(clear))
                if (r.intersects(place) && r.top() - px(10) - h >= 0) {
                    // Puts the bar's bottom 10 above the part's top, so it no longer intersects
                    // that part.
                    place.moveBottom(r.top() - px(10) - 1);
                    moved = true;
                }
        }
    }
    m_view->setGeometry(place);
}

void SnackBarMessenger::keepClear(QWidget *w)
{
    if (w)
        w->setProperty(keepClearProperty, true);
}

void SnackBarMessenger::placeChildren()
{
    if (m_child)
        m_child->setGeometry(rect());
    placeView();
}

void SnackBarMessenger::scaleChanged()
{
    ScaledWidget::scaleChanged();
    placeView();
}
