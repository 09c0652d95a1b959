/*
 * Checks the Notifier base through a small controller. setState publishes stateChanged
 * synchronously, and only when the new state differs by operator== from the current one. Effects
 * are queued instead: each reaches each listener once on a later turn flushed by FakeTime, is
 * dropped when no listener exists, and never raises stateChanged.
 */
#include "app/core/utils/notifier.h"
#include "tests/support/fake_time.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
struct CounterState {
    int count = 0;
    QString label;
    // The defaulted equality compares count and label, and that comparison decides whether set()
    // publishes.
    bool operator==(const CounterState &) const = default;
};
enum class CounterEffect { showSnackBar, navigateHome };

class CounterController : public Notifier<CounterState, CounterEffect> {
public:
    void set(CounterState next) { setState(std::move(next)); }
    void effect(CounterEffect e) { emitEffect(e); }
};
} // namespace

TEST(Notifier, PublishesOnlyRealChangesSynchronously)
{
    CounterController controller;
    QList<CounterState> seen;
    QObject::connect(&controller, &NotifierBase::stateChanged, [&] { seen << controller.state(); });

    // Each case gives the next state and whether it should raise stateChanged; a repeat of the
    // previous state must not, e.g. the second {1, {}}.
    const struct {
        CounterState next;
        bool publishes;
    } cases[] = {
        {{0, {}}, false}, // equal to the initial state
        {{1, {}}, true},
        {{1, {}}, false},
        {{1, QStringLiteral("a")}, true},
        {{1, QStringLiteral("a")}, false},
    };
    int expected = 0;
    for (const auto &c : cases) {
        controller.set(c.next);
        expected += c.publishes ? 1 : 0;
        ASSERT_EQ(seen.size(), expected); // delivered before set() returned
        EXPECT_EQ(controller.state(), c.next);
    }
    EXPECT_EQ(seen.back(), (CounterState{1, QStringLiteral("a")}));
}

TEST(Notifier, EffectsReachEachListenerOnceOnTheNextTurn)
{
    CounterController controller;
    QList<CounterEffect> screen;
    controller.effect(CounterEffect::navigateHome); // nobody listens yet: dropped, never replayed
    Subscription sub = controller.effects().listen([&](const CounterEffect &e) { screen << e; });
    controller.effect(CounterEffect::showSnackBar);
    EXPECT_TRUE(screen.isEmpty());
    FakeTime::flush();
    EXPECT_EQ(screen, QList<CounterEffect>{CounterEffect::showSnackBar});
    FakeTime::flush();
    EXPECT_EQ(screen.size(), 1);

    // Effects do not touch the state.
    QSignalSpy changes(&controller, &NotifierBase::stateChanged);
    controller.effect(CounterEffect::navigateHome);
    FakeTime::flush();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(screen.size(), 2);
}
