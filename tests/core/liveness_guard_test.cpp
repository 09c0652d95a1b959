/*
 * Checks that a coroutine holding a LivenessToken from its owner's LivenessGuard stops before
 * writing to the owner once the owner is destroyed during an await. It also checks that a token
 * reads false after revoke(), after its guard is destroyed, or after the QObject it follows is
 * deleted. Owner records its destruction in a shared flag that the coroutine copies beforehand, so
 * the test can count writes made after death.
 */
#include "app/core/utils/liveness_guard.h"

#include <QCoreApplication>
#include <QTimer>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Something the test releases to end an await.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

// An owner whose coroutine writes to it after an await, as services and controllers do.
struct Owner {
    std::shared_ptr<bool> destroyed;
    int writes = 0;
    LivenessGuard liveness;
    explicit Owner(std::shared_ptr<bool> flag) : destroyed(std::move(flag)) {}
    ~Owner() { *destroyed = true; }

    QCoro::Task<void> work(Gate *gate, std::shared_ptr<int> touchedAfterDeath)
    {
        // The token and the flag copy are taken before the await, because once the owner is gone
        // only these locals may be read until alive is checked.
        const LivenessToken alive = liveness.token();
        const std::shared_ptr<bool> gone = destroyed;
        co_await qCoro(gate, &Gate::opened);
        if (!alive)
            co_return;
        if (*gone)
            ++*touchedAfterDeath;
        ++writes;
    }
};
} // namespace

TEST(LivenessGuard, AwaitingWorkTouchesNothingOnceItsOwnerIsGone)
{
    // Runs the sequence twice: once with the owner alive at resumption, once with it destroyed
    // between the start of work() and the signal.
    for (const bool destroyDuringAwait : {false, true}) {
        SCOPED_TRACE(destroyDuringAwait ? "owner destroyed" : "owner kept");
        Gate gate;
        auto destroyed = std::make_shared<bool>(false);
        auto touchedAfterDeath = std::make_shared<int>(0);
        auto owner = std::make_unique<Owner>(destroyed);
        Owner *raw = owner.get();
        QCoro::Task<void> task = raw->work(&gate, touchedAfterDeath);
        if (destroyDuringAwait)
            owner.reset();
        emit gate.opened();
        QCoreApplication::processEvents();
        EXPECT_EQ(*touchedAfterDeath, 0);
        if (!destroyDuringAwait) {
            EXPECT_EQ(owner->writes, 1);
        }
    }
}

TEST(LivenessGuard, TokensFollowGuardsRevocationAndQObjects)
{
    EXPECT_FALSE(LivenessToken());
    auto guard = std::make_unique<LivenessGuard>();
    const LivenessToken before = guard->token();
    EXPECT_TRUE(before);
    // revoke() invalidates tokens already handed out, but a token taken afterwards is live again
    // until the guard itself is destroyed.
    guard->revoke();
    EXPECT_FALSE(before);
    const LivenessToken after = guard->token();
    EXPECT_TRUE(after);
    guard.reset();
    EXPECT_FALSE(after);

    auto object = std::make_unique<QTimer>();
    const LivenessToken followed(object.get());
    EXPECT_TRUE(followed);
    object.reset();
    EXPECT_FALSE(followed);
}

#include "liveness_guard_test.moc"
