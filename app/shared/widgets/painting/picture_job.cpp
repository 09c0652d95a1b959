/*
 * Runs painting as one job on the global thread pool and blocks until it ends; drawImageInBands
 * splits one image draw into horizontal bands.
 */
#include "app/shared/widgets/painting/picture_job.h"

#include <QPainter>
#include <QRectF>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

void paintInOneJob(const std::function<void()> &paint)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    // Already on a pool thread, it paints here, so it never waits on a job that might queue behind
    // itself.
    if (pool->contains(QThread::currentThread())) {
        paint();
        return;
    }
    QSemaphore done;
    if (!pool->tryStart([&paint, &done] {
            paint();
            done.release();
        })) {
        paint();
        return;
    }
    done.acquire();
}

void paintAsOneJob(QImage &image, const std::function<void(QPainter &)> &draw)
{
    paintInOneJob([&image, &draw] {
        QPainter painter(&image);
        draw(painter);
    });
}

void drawImageInBands(QPainter &painter, const QRectF &target, const QImage &image, const QRectF &source)
{
    // The band is given in logical units: its rows are device rows divided by the ratio, and the
    // source rows are scaled back by the ratio.
    const double ratio = image.devicePixelRatio(), band = kRowsBlendedInPlace / ratio;
    for (double y = 0; y < target.height(); y += band) {
        const double height = std::min(band, target.height() - y);
        painter.drawImage(QRectF(target.x(), target.y() + y, target.width(), height), image,
                          QRectF(source.x(), source.y() + y * ratio, source.width(), height * ratio));
    }
}
