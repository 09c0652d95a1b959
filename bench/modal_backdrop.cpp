// A dialog's blurred backdrop over the race's moving parts, at the 1366 × 768 desktop size, painted into the
// window's backing store as the program paints it: one frame of the race page (its clock and both bars move) alone,
// the same frame under an open dialog, and a turn of the event loop with the dialog over the page at rest. Each
// gives its wall time, the calling thread's CPU and the whole process's ("process_ms").
#include "app/features/games/maths_challenge/presentation/widgets/race_track_widget.h"
#include "app/features/games/maths_challenge/presentation/widgets/speed_race_app_bar.h"
#include "app/shared/widgets/modals/modal_container.h"
#include "app/shared/widgets/modals/overlay_modal.h"
#include "app/shared/widgets/typography/app_text.h"
#include "bench/support/process_cpu.h"
#include "bench/support/widget_bench_main.h"
#include "tests/support/paint_count.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {
const QSize modalBackdropDesktop(1366, 768);

// The race page's moving parts in a shown window: the top bar with its clock above the track, optionally under an
// open dialog (the forfeit question's card).
class RaceUnderDialog {
public:
    explicit RaceUnderDialog(bool withDialog)
    {
        m_window.resize(modalBackdropDesktop);
        m_window.setAutoFillBackground(true);
        auto *page = new QWidget(&m_window);
        page->setGeometry(m_window.rect());
        page->setAutoFillBackground(true);
        auto *column = new QVBoxLayout(page);
        m_bar = new SpeedRaceAppBar(MotionClock{}, [] {}, page);
        m_track = new RaceTrackWidget(page);
        column->addWidget(m_bar);
        column->addWidget(m_track);
        column->addStretch();
        if (withDialog) {
            auto *card = new ModalContainer(new AppText(QStringLiteral("Forfeit Race?"), AppTextVariant::headlineMedium), false);
            m_dialog = new OverlayModal(card, false, 0, {}, ModalAlignment::center, &m_window);
            m_dialog->installEventFilter(&m_dialogPaints);
        }
        m_window.show();
        settle();
    }
    // One frame: a second off the clock, both runners a step on; then the window repaints what that marked dirty.
    void frame()
    {
        ++m_tick;
        m_bar->setMatchTimer(59 - m_tick % 40);
        m_track->setPositions(m_tick % 100, (m_tick * 3) % 100, QStringLiteral("Opponent"));
        QCoreApplication::sendPostedEvents();
    }
    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    int dialogPaints() const { return m_dialogPaints.paints; }
    qint64 blurredPixels() const { return m_dialog ? m_dialog->liveBackdrop().blurredPixels() : 0; }

private:
    PaintCount m_dialogPaints;
    QWidget m_window;
    SpeedRaceAppBar *m_bar;
    RaceTrackWidget *m_track;
    OverlayModal *m_dialog = nullptr;
    int m_tick = 0;
};

void modalBackdropFrames(benchmark::State &state, bool withDialog)
{
    RaceUnderDialog race(withDialog);
    // The frame after a change repaints where its blur spread: the steady run counts both.
    for (int i = 0; i < 5; ++i)
        race.frame();
    const qint64 blurredBefore = race.blurredPixels();
    const ProcessCpuPerIteration process(state);
    for (auto _ : state)
        race.frame();
    const double frames = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["blurred_px"] = double(race.blurredPixels() - blurredBefore) / frames;
}

void BM_RacePageFrame(benchmark::State &state) { modalBackdropFrames(state, false); }
void BM_RacePageFrameUnderDialog(benchmark::State &state) { modalBackdropFrames(state, true); }

// A turn of the event loop with the dialog over the race page at rest: the dialog paints nothing.
void BM_DialogOverPageAtRest(benchmark::State &state)
{
    RaceUnderDialog race(true);
    const int paintsBefore = race.dialogPaints();
    const ProcessCpuPerIteration process(state);
    for (auto _ : state)
        QCoreApplication::processEvents();
    const double turns = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["dialog_paints"] = double(race.dialogPaints() - paintsBefore) / turns;
}
} // namespace

BENCHMARK(BM_RacePageFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RacePageFrameUnderDialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogOverPageAtRest)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return runWidgetBenchmarks(argc, argv); }
