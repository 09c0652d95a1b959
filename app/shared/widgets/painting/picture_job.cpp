#include "app/shared/widgets/painting/picture_job.h"

#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

void paintAsOneJob(QImage &image, const std::function<void(QPainter &)> &draw)
{
    const auto paint = [&image, &draw] {
        QPainter painter(&image);
        draw(painter);
    };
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
