#include "app/shared/widgets/layout/centered_scroll_column.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/pull_to_refresh.h"
#include "tests/support/fake_time.h"
#include "tests/support/widget_test_helpers.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

TEST(PageScroll, APageShowsNoScrollBarAndTheWheelStillScrollsIt)
{
    CenteredScrollColumn page(600, 16);
    auto *tall = new QWidget;
    tall->setMinimumHeight(3000);
    page.column()->addWidget(tall);
    page.resize(700, 500);
    activateForTest(&page);
    QApplication::processEvents();

    QScrollArea *area = page.scrollArea();
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);

    const QPointF at(350, 250);
    QWheelEvent wheel(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(area->viewport(), &wheel);
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
}

namespace {
// A list at its top with pull-to-refresh on the fake clock; counts the refreshes asked for.
struct PullFixture {
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    QScrollArea area;
    PullToRefresh *pull;
    int refreshes = 0;

    PullFixture() : pull(new PullToRefresh(&area, Qt::blue, time))
    {
        auto *tall = new QWidget;
        tall->setMinimumHeight(3000);
        area.setWidget(tall);
        area.resize(400, 300);
        QObject::connect(pull, &PullToRefresh::refreshRequested, [this] { ++refreshes; });
    }
    void notch(int direction = 1)
    {
        const QPointF at(200, 40);
        QWheelEvent wheel(at, at, QPoint(), QPoint(0, 120 * direction), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(area.viewport(), &wheel);
    }
};
} // namespace

// One turn of the wheel at the top reloads once: a turn is notches closer together than the wheel's rest, and
// what a turn pulled is gone once the wheel rests.
TEST(PullToRefresh, OneTurnOfTheWheelReloadsOnce)
{
    using namespace std::chrono_literals;
    const auto notchesFor = [](double distance) { return int(std::ceil(distance / PullToRefresh::kPullPerNotch)); };
    const int enough = notchesFor(PullToRefresh::kThreshold);
    ASSERT_GE(enough, 2);
    const auto rest = PullToRefresh::kWheelRest;
    struct Case {
        const char *name;
        int notches;
        std::chrono::milliseconds gap; // between notches
        int refreshes;
    };
    const QList<Case> cases{
        {"one quick turn", enough, 50ms, 1},
        {"a turn just short of a rest between notches", enough, rest - 1ms, 1},
        {"notches far apart", 3 * enough, rest, 0},
        {"a long turn past the threshold three times over", 3 * enough, 10ms, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PullFixture f;
        for (int i = 0; i < c.notches; ++i) {
            if (i > 0)
                f.time->advance(c.gap);
            f.notch();
        }
        EXPECT_EQ(f.refreshes, c.refreshes);
    }

    // The reload ends while the wheel still turns: the same turn asks for nothing more; a new turn after a rest does.
    PullFixture f;
    for (int i = 0; i < enough; ++i)
        f.notch();
    ASSERT_EQ(f.refreshes, 1);
    f.pull->endRefresh();
    for (int i = 0; i < enough; ++i) {
        f.time->advance(100ms);
        f.notch();
    }
    EXPECT_EQ(f.refreshes, 1) << "the turn that reloaded goes on";
    f.time->advance(rest);
    for (int i = 0; i < enough; ++i)
        f.notch();
    EXPECT_EQ(f.refreshes, 2) << "a new turn after the wheel rested";

    // Turning back down ends a pull at once.
    f.pull->endRefresh();
    f.time->advance(rest);
    for (int i = 0; i + 1 < enough; ++i)
        f.notch();
    f.notch(-1);
    f.area.verticalScrollBar()->setValue(0);
    f.notch();
    EXPECT_EQ(f.refreshes, 2);
}

// The scroll area goes while a pull is under way: its viewport's last events are let through untouched.
TEST(PullToRefresh, TheAreaCanGoMidPull)
{
    auto f = std::make_unique<PullFixture>();
    f->area.show();
    f->notch();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(200, 20), QPointF(200, 20), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(f->area.viewport(), &press);
    f.reset();
}
