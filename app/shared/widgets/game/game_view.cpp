#include "app/shared/widgets/game/game_view.h"

#include "app/platform/game/game_loop.h"
#include "app/shared/widgets/layout/scale_context.h"
#include "app/shared/widgets/painting/picture_job.h"

#include <QPainter>

GameView::GameView(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent, false); }

void GameView::follow(GameLoop *loop)
{
    connect(loop, &GameLoop::frameEnded, this, qOverload<>(&QWidget::update));
}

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

void GameView::paintEvent(QPaintEvent *)
{
    if (!m_painter)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(unitScale(), unitScale());
    // A world of many small transformed pictures (every block's label, each turning star) would otherwise be
    // split into pool pieces picture by picture, dozens of hand-offs a frame: painted as one job it is one.
    const QSizeF size = designSize();
    paintInOneJob([this, &painter, size] { m_painter(painter, size); });
}

void GameView::resizeEvent(QResizeEvent *)
{
    for (const auto &overlay : m_overlays) {
        if (overlay)
            overlay->setGeometry(rect());
    }
    emit designSizeChanged(designSize());
}
