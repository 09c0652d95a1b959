/*
 * Keeps a picture of the opaque widget under a view, cropped to the view's area, re-rendered only
 * when stale or when the view's pixel size or ratio changed. Moves, resizes, shows, hides and
 * parent changes of either widget mark it stale and emit changed.
 */
#include "app/shared/widgets/game/view_ground.h"

#include <QEvent>
#include <QWidget>

// Parented to the view, so it is destroyed with it.
ViewGround::ViewGround(QWidget *view) : QObject(view), m_view(view) { view->installEventFilter(this); }

void ViewGround::setWidget(QWidget *ground)
{
    // The old ground stops reporting; setting the same widget again still marks the picture stale.
    if (m_ground)
        m_ground->removeEventFilter(this);
    m_ground = ground;
    if (ground)
        ground->installEventFilter(this);
    m_stale = true;
    emit changed();
}

bool ViewGround::isUsable() const
{
    // Both widgets must share a window because picture() compares their positions in their
    // windows.
    return m_ground && m_ground->testAttribute(Qt::WA_OpaquePaintEvent) && !m_ground->isHidden() &&
           m_ground->window() == m_view->window();
}

const QImage &ViewGround::picture()
{
    const double ratio = m_view->devicePixelRatioF();
    const QSize pixels = (QSizeF(m_view->size()) * ratio).toSize();
    if (!isUsable() || pixels.isEmpty()) {
        m_picture = QImage();
        return m_picture;
    }
    if (!m_stale && m_picture.size() == pixels && m_picture.devicePixelRatio() == ratio)
        return m_picture;
    m_stale = false;
    m_picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_picture.setDevicePixelRatio(ratio);
    // Black first, so any pixel the ground does not cover stays opaque.
    m_picture.fill(Qt::black);
    // The ground's own look where the view lies on it; its children (the view among them, maybe) stay out.
    const QPoint offset = m_view->mapTo(m_view->window(), QPoint()) - m_ground->mapTo(m_ground->window(), QPoint());
    m_ground->render(&m_picture, QPoint(), QRegion(QRect(offset, m_view->size())), QWidget::RenderFlags());
    return m_picture;
}

bool ViewGround::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        if (watched == m_ground || watched == m_view) {
            m_stale = true;
            emit changed();
        }
        break;
    default:
        break;
    }
    // Events are never consumed.
    return QObject::eventFilter(watched, event);
}
