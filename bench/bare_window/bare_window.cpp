// The yardstick of the start-up bench: a bare Qt window of the program's size that paints once, then prints
// the same lines as the program's first-frame probe ("first frame after <ms> ms", "peak memory <kB> kB") and
// quits. Built optimised in every build type.
#include "host/peak_memory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class BareWindow : public QWidget {
public:
    explicit BareWindow(const QElapsedTimer &sinceStart) : sinceStart_(sinceStart) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor(0xF4, 0xF4, 0xF4));
        if (reported_)
            return;
        reported_ = true;
        QTimer::singleShot(0, this, [this] {
            std::printf("bare_window: first frame after %.1f ms\n", sinceStart_.nsecsElapsed() / 1e6);
            std::printf("bare_window: peak memory %ld kB\n", peakMemoryKb());
            std::fflush(stdout);
            close();
        });
    }

private:
    const QElapsedTimer &sinceStart_;
    bool reported_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication application(argc, argv);
    BareWindow window(sinceStart);
    window.resize(1280, 720);
    window.show();
    return application.exec();
}
