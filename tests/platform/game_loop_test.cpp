/*
 * Tests GameLoop on fake time and a fake app lifecycle: fixed update steps from the clock,
 * end-of-frame callbacks, and pausing or catching up when the window hides and shows again. The
 * fixture's make() builds a fresh loop whose update counts steps and sums their dt and whose
 * frameEnded signal counts frames. Manual pause() and pauses caused by the window are kept apart:
 * showing the window resumes or catches up only a pause that hiding made.
 */
#include "app/platform/game/game_loop.h"
#include "tests/support/fake_app_lifecycle.h"
#include "tests/support/fake_time.h"

#include <gtest/gtest.h>

#include <optional>

using namespace std::chrono_literals;

namespace {

class GameLoopTest : public ::testing::Test {
protected:
    void make()
    {
        // The same FakeTime fills both of the first two dependencies, so advancing it drives both.
        loop = std::make_unique<GameLoop>(GameLoop::Dependencies{time, time, lifecycle});
        loop->setUpdate([this](double dt) {
            ++steps;
            total += dt;
        });
        QObject::connect(loop.get(), &GameLoop::frameEnded, [this]() { ++frames; });
    }

    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<FakeAppLifecycle> lifecycle = std::make_shared<FakeAppLifecycle>();
    // make() replaces the loop, but `steps`, `frames` and `total` are not reset; the table-driven
    // tests below do not read them.
    std::unique_ptr<GameLoop> loop;
    int steps = 0;
    int frames = 0;
    double total = 0;
};

} // namespace

TEST_F(GameLoopTest, RunsFixedStepsFromTheClockAndDropsAStall)
{
    make();
    loop->start();
    time->advance(1000ms);
    // About 60 steps per second of fake time; the tolerance of 2 allows for how the frame
    // boundaries fall.
    EXPECT_NEAR(steps, 60, 2);
    // Each update receives exactly kStep, so the summed dt equals the step count times kStep.
    EXPECT_NEAR(total, steps * GameLoop::kStep, 1e-9);
    // A stall of two seconds is not raced through: a few steps at most, the rest dropped.
    const int before = steps;
    loop->pause(); // stops the frame timer ...
    time->advance(2000ms);
    EXPECT_EQ(steps, before);
    loop->resume(); // ... and paused time is not caught up
    time->advance(16ms);
    // After resume, 16ms of new time gives at most one step; the two paused seconds are not
    // replayed.
    EXPECT_LE(steps - before, 1);
}

TEST_F(GameLoopTest, EndOfFrameCallbacksRunOnceAfterTheUpdate)
{
    make();
    QStringList order;
    loop->setUpdate([&](double) {
        order << QStringLiteral("update");
        // Registered from inside the update, so it must still run in this same frame, after the
        // update.
        loop->addPostFrameCallback([&]() { order << QStringLiteral("end"); });
    });
    loop->step(0.5);
    EXPECT_EQ(order, (QStringList{QStringLiteral("update"), QStringLiteral("end")}));
    // One step produces one frameEnded.
    EXPECT_EQ(frames, 1);
    loop->step(0.5);
    // The second step adds "update" and a newly registered "end"; the callback from the first
    // frame does not run again.
    EXPECT_EQ(order.size(), 4);
}

TEST_F(GameLoopTest, HiddenWindowPausesAndResumesOnlyWhatItPaused)
{
    struct Case {
        const char *name;
        bool pauseWhenHidden;
        bool pausedBefore;
        bool pausedWhileHidden;
        bool pausedAfter;
    };
    // Each case gives the pause flag before hiding, while hidden and after showing again; a pause
    // made before hiding survives the show.
    for (const Case &c : {Case{"pauses and resumes", true, false, true, false},
                          Case{"an earlier pause stays", true, true, true, true},
                          Case{"switched off", false, false, false, false}}) {
        SCOPED_TRACE(c.name);
        make();
        loop->setPauseWhenHidden(c.pauseWhenHidden);
        loop->start();
        if (c.pausedBefore)
            loop->pause();
        lifecycle->set(AppLifecycleState::paused);
        EXPECT_EQ(loop->isPaused(), c.pausedWhileHidden);
        lifecycle->set(AppLifecycleState::resumed);
        EXPECT_EQ(loop->isPaused(), c.pausedAfter);
    }
}

TEST_F(GameLoopTest, ACatchUpPlaysTheHiddenTimeOnlyForAPauseTheWindowMade)
{
    struct Case {
        const char *name;
        bool pausedBefore;
        bool goOn;
        std::optional<double> caughtUp;
        bool pausedAfter;
    };
    // 10 fake seconds pass while hidden; catch-up gets those 10 seconds and its return value
    // decides whether play goes on. A manual pause before hiding means no catch-up at all.
    for (const Case &c : {Case{"the hidden time, then play goes on", false, true, 10.0, false},
                          Case{"play ended meanwhile: stays paused", false, false, 10.0, true},
                          Case{"a pause of its own is left alone", true, true, std::nullopt, true}}) {
        SCOPED_TRACE(c.name);
        make();
        std::optional<double> caughtUp;
        loop->setCatchUpWhenShown([&](double hidden) {
            caughtUp = hidden;
            return c.goOn;
        });
        loop->start();
        if (c.pausedBefore)
            loop->pause();
        lifecycle->set(AppLifecycleState::hidden);
        time->advance(10s);
        lifecycle->set(AppLifecycleState::resumed);
        ASSERT_EQ(caughtUp.has_value(), c.caughtUp.has_value());
        if (caughtUp) {
            EXPECT_NEAR(*caughtUp, *c.caughtUp, 1e-9);
        }
        EXPECT_EQ(loop->isPaused(), c.pausedAfter);
        // A loop left paused is one the window no longer holds: hiding and showing again changes nothing.
        caughtUp.reset();
        lifecycle->set(AppLifecycleState::hidden);
        lifecycle->set(AppLifecycleState::resumed);
        // If the loop is still running, hiding and showing calls catch-up again; if it was left
        // paused, the callback is not called.
        EXPECT_EQ(caughtUp.has_value(), !c.pausedAfter);
        EXPECT_EQ(loop->isPaused(), c.pausedAfter);
    }
}
