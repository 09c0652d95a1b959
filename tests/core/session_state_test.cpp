/*
 * Tests the session layer: SessionState's text form and equality, SessionEpoch increments read
 * back from another thread, and SessionLifecycleService publishing stateChanged and transitioned
 * only for real changes. It also checks that sessionStateProvider and sessionUserIdProvider follow
 * the service, so a dependent rebuilds only when the user id changes.
 */
#include "app/core/providers/session_providers.h"
#include "app/core/session/auth_user.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

SessionState state(SessionStatus status, std::optional<QString> userId, bool isStudent = false)
{
    // The fields are status, userId, isStudent and endReason, with endReason always empty here so
    // states compare without one.
    return SessionState{status, std::move(userId), isStudent, std::nullopt};
}

int userIdWatcherBuilds = 0;
// Counts its builds and shows "-" when there is no user, so the test can see each rebind.
const Provider<QString> userIdWatcher("userIdWatcher", [](Ref &ref) {
    ++userIdWatcherBuilds;
    return ref.watch(sessionUserIdProvider).value_or(QStringLiteral("-"));
});

} // namespace

TEST(SessionStateTest, TextFormNamesEveryField)
{
    SessionState ended = SessionState::unauthenticated();
    ended.endReason = SessionEndReason::idle;
    // Empty optionals print as null and enumerators by name.
    EXPECT_EQ(toString(ended), "SessionState(status: unauthenticated, userId: null, isStudent: false, endReason: idle)");
    EXPECT_EQ(toString(state(SessionStatus::needsStudentOnboarding, "p1", true)),
              "SessionState(status: needsStudentOnboarding, userId: p1, isStudent: true, endReason: null)");
    EXPECT_EQ(SessionState::unauthenticated(), state(SessionStatus::unauthenticated, std::nullopt));
}

TEST(SessionStateTest, EpochBumpsAreSeenAcrossThreads)
{
    SessionEpoch epoch;
    EXPECT_EQ(epoch.value(), 0);
    EXPECT_EQ(epoch.bump(), 1);
    qint64 seen = -1;
    // The read runs on another thread after bump(), and join() orders it before the check.
    std::thread reader([&] { seen = epoch.value(); });
    reader.join();
    EXPECT_EQ(seen, 1);
}

TEST(SessionStateTest, ServicePublishesSynchronouslyOnlyRealChanges)
{
    SessionLifecycleService service;
    QList<std::pair<SessionState, SessionState>> seen;
    int changes = 0;
    QObject::connect(&service, &NotifierBase::stateChanged, [&]() { ++changes; });
    // transitioned carries the previous and new state; the first transition starts from
    // unauthenticated.
    QObject::connect(&service, &SessionLifecycleService::transitioned,
                     [&](const SessionState &previous, const SessionState &current) { seen.append({previous, current}); });
    const SessionState authenticating = state(SessionStatus::authenticating, "u1");
    service.setState(authenticating);
    // Setting an equal state again raises neither signal, so each count stays at 1.
    service.setState(authenticating);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seen[0].first, SessionState::unauthenticated());
    EXPECT_EQ(seen[0].second, authenticating);
}

TEST(SessionStateTest, StateProviderFollowsTheServiceAndUserIdRebindsOnlyOnItsChange)
{
    userIdWatcherBuilds = 0;
    ProviderContainer container;
    // The service is itself a provider, and its state drives sessionStateProvider in the same
    // container.
    auto service = container.read(sessionLifecycleServiceProvider);
    EXPECT_EQ(container.read(userIdWatcher), "-");
    EXPECT_EQ(userIdWatcherBuilds, 1);

    service->setState(state(SessionStatus::authenticating, "u1"));
    EXPECT_EQ(container.read(sessionStateProvider), state(SessionStatus::authenticating, "u1"));
    EXPECT_EQ(container.read(userIdWatcher), "u1");
    EXPECT_EQ(userIdWatcherBuilds, 2);

    // Same user, other status: the user-id watchers stay.
    service->setState(state(SessionStatus::ready, "u1"));
    EXPECT_EQ(container.read(sessionStateProvider).status, SessionStatus::ready);
    EXPECT_EQ(container.read(userIdWatcher), "u1");
    EXPECT_EQ(userIdWatcherBuilds, 2);

    // The user id becomes empty, so the watcher rebuilds and shows "-", bringing its builds to 3.
    service->setState(SessionState::unauthenticated());
    EXPECT_EQ(container.read(userIdWatcher), "-");
    EXPECT_EQ(userIdWatcherBuilds, 3);
}

TEST(SessionStateTest, AuthUserTextFormListsEveryField)
{
    // Designated initialisers set four fields, and the rest print as null.
    AuthUser user{.uid = "u1", .email = "a@b.c", .photoUrl = "avatar_3", .institutionRole = "pupil"};
    EXPECT_EQ(toString(user), "AuthUser(uid: u1, email: a@b.c, displayName: null, photoUrl: avatar_3, ageRange: null, "
                              "creationTime: null, institutionId: null, institutionName: null, institutionCode: null, "
                              "institutionRole: pupil)");
    EXPECT_NE(user, AuthUser{.uid = "u1"});
}
