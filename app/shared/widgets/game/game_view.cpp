#include "app/shared/widgets/game/game_view.h"

#include "app/platform/game/game_loop.h"
#include "app/shared/widgets/game/disjoint_rects.h"
#include "app/shared/widgets/game/view_ground.h"
#include "app/shared/widgets/layout/scale_context.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QtMath>

#include <cstring>

namespace {
// View pixels to the picture's pixels, each edge rounded: the pieces of a region still tile without overlap at
// a fractional pixel ratio (a pixel drawn twice would be blended twice). The world's pieces have a pixel to spare
// around what it painted, so rounding loses none of it.
QRect pictureRect(const QRect &viewRect, double ratio)
{
    const QPoint topLeft(qRound(viewRect.left() * ratio), qRound(viewRect.top() * ratio));
    const QPoint end(qRound((viewRect.right() + 1) * ratio), qRound((viewRect.bottom() + 1) * ratio));
    return QRect(topLeft, end - QPoint(1, 1));
}
} // namespace

GameView::GameView(QWidget *parent) : QWidget(parent), m_ground(new ViewGround(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    connect(m_ground, &ViewGround::changed, this, &GameView::groundChanged);
}

void GameView::setGround(QWidget *ground) { m_ground->setWidget(ground); }

void GameView::groundChanged()
{
    setAttribute(Qt::WA_OpaquePaintEvent, m_ground->isUsable());
    m_world = QImage();
    m_worldPieces.clear();
    m_worldPainted = false;
    update();
}

void GameView::setWorldPainter(WorldPainter painter)
{
    m_painter = std::move(painter);
    m_worldPainted = false;
    update();
}

void GameView::follow(GameLoop *loop) { connect(loop, &GameLoop::frameEnded, this, &GameView::refreshWorld); }

void GameView::addOverlay(const QString &name, QWidget *overlay)
{
    overlay->setParent(this);
    overlay->setGeometry(rect());
    overlay->show();
    m_overlays.insert(name, overlay);
}

double GameView::unitScale() const
{
    const double scale = ScaleContext::scaleOf(this);
    return scale > 0 ? scale : 1.0;
}

QSizeF GameView::designSize() const { return QSizeF(width() / unitScale(), height() / unitScale()); }

bool GameView::worldPictureFits() const
{
    const double ratio = devicePixelRatioF();
    return m_worldPainted && m_world.devicePixelRatio() == ratio &&
           m_world.size() == (QSizeF(size()) * ratio).toSize();
}

namespace {
QRect boundingRect(const QList<QRect> &pieces)
{
    QRect bounds;
    for (const QRect &piece : pieces)
        bounds |= piece;
    return bounds;
}
} // namespace

QRect GameView::refreshWorld()
{
    const QRect before = boundingRect(m_worldPieces);
    const QRect changed = paintWorld() ? before | boundingRect(m_worldPieces) : rect();
    update(changed);
    return changed;
}

bool GameView::paintWorld()
{
    const double ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    const QImage &ground = m_ground->picture();
    const bool samePicture = m_world.size() == pixels && m_world.devicePixelRatio() == ratio &&
                             m_onGround == !ground.isNull();
    if (samePicture) {
        clearWorld(m_worldPieces, ground);
    } else if (!ground.isNull()) {
        m_world = ground.copy();
        m_onGround = true;
    } else {
        m_world = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_world.setDevicePixelRatio(ratio);
        m_world.fill(Qt::transparent);
        m_onGround = false;
    }
    m_worldPieces.clear();
    m_worldPainted = true;
    if (!m_painter || m_world.isNull())
        return samePicture;
    const double scale = unitScale();
    const QSizeF design = designSize();
    QList<QRect> painted;
    // Painted on this thread: a world handed to a job of the pool crosses cores twice a frame, to be painted and
    // to be copied. Its painter keeps each blend short enough for Qt's raster engine to keep on this thread.
    {
        QPainter p(&m_world);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(scale, scale);
        painted = m_painter(p, design);
    }
    for (QRect &piece : painted)
        piece &= rect();
    m_worldPieces = disjointRects(painted);
    return samePicture;
}

void GameView::clearWorld(const QList<QRect> &pieces, const QImage &ground)
{
    const double ratio = m_world.devicePixelRatio();
    for (const QRect &viewRect : pieces) {
        const QRect r = pictureRect(viewRect, ratio).intersected(m_world.rect());
        const auto bytes = static_cast<size_t>(r.width()) * 4;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            uchar *row = m_world.scanLine(y) + r.x() * 4;
            if (m_onGround)
                std::memcpy(row, ground.constScanLine(y) + r.x() * 4, bytes);
            else
                std::memset(row, 0, bytes);
        }
    }
}

void GameView::drawPicture(QPainter &painter, const QRect &viewRect) const
{
    const double ratio = m_world.devicePixelRatio();
    const QRect source = pictureRect(viewRect, ratio).intersected(m_world.rect());
    painter.drawImage(QRectF(QPointF(source.topLeft()) / ratio, QSizeF(source.size()) / ratio), m_world, QRectF(source));
}

void GameView::paintEvent(QPaintEvent *event)
{
    // A first paint, or one after a new size or screen: the picture is made before it is drawn.
    if (!worldPictureFits())
        paintWorld();
    QPainter painter(this);
    const QRegion asked = event->region();
    if (m_onGround) {
        // The picture is opaque: what was asked is copied as it is.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &viewRect : asked)
            drawPicture(painter, viewRect);
        return;
    }
    // Piece by piece: elsewhere the picture is transparent, and each piece is a plain copy with a blend.
    for (const QRect &piece : std::as_const(m_worldPieces)) {
        for (const QRect &askedRect : asked) {
            if (const QRect viewRect = askedRect & piece; !viewRect.isEmpty())
                drawPicture(painter, viewRect);
        }
    }
}

void GameView::resizeEvent(QResizeEvent *)
{
    for (const auto &overlay : m_overlays) {
        if (overlay)
            overlay->setGeometry(rect());
    }
    emit designSizeChanged(designSize());
}
