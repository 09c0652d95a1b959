#include "app/shared/widgets/painting/picture_job.h"

#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

void paintInOneJob(const std::function<void()> &paint)
{
    QThreadPool *pool = QThreadPool::globalInstance();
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
