#include "app/shared/widgets/layout/after_first_paint.h"

#include "app/core/utils/event_dispatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Watches every paint until one lands in the widget's window (the widget may be moved into its window after
// this starts, and a parent covered by its children gets no paint of its own), then hands the work on.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget *widget, std::function<void()> work)
        : QObject(widget), m_widget(widget), m_work(std::move(work))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() || !m_widget
            || static_cast<QWidget *>(watched)->window() != m_widget->window())
            return false;
        QCoreApplication::instance()->removeEventFilter(this);
        // Two turns later: after the paint has ended and after what was queued during it (the frame's own
        // follow-ups). The watch goes with the widget if that comes first.
        QMetaObject::invokeMethod(
            this, [this] { QMetaObject::invokeMethod(this, [this] { run(); }, Qt::QueuedConnection); },
            Qt::QueuedConnection);
        return false;
    }

private:
    void run()
    {
        const std::function<void()> work = std::move(m_work);
        deleteLater();
        runDispatched(work);
    }

    QPointer<QWidget> m_widget;
    std::function<void()> m_work;
};

} // namespace

void runAfterFirstPaint(QWidget *widget, std::function<void()> work)
{
    if (!widget || !work)
        return;
    new FirstPaintWatch(widget, std::move(work));
}
