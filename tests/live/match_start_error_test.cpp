/*
 * Checks MatchStartError's fixed value list, its mapping from server reason strings, and its
 * mapping from a failed start plus the connection state. The value test pins each value's index,
 * name, lookup by name and toString form. Unknown names give no value. The reason test shows
 * matching is exact: case, a leading space, empty or missing text all fall back to serverError.
 * The failure test shows that an abort maps by its reason whatever the state, while a time-out or
 * any other failure maps by the connection state.
 */
#include "app/core/domain/multiplayer/match_start_error.h"
#include "app/core/exceptions/match_aborted_exception.h"
#include "app/core/exceptions/match_start_timeout_exception.h"

#include <gtest/gtest.h>

namespace {
// A null pointer becomes nullopt, so a missing reason is kept apart from the empty string.
std::optional<QString> text(const char *value) { return value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt; }
} // namespace

TEST(MatchStartErrorTest, ValuesKeepTheirPositionsAndNames)
{
    // The order is part of the contract: each value's index must equal its position here.
    const QStringList names{QStringLiteral("opponentDidNotJoin"), QStringLiteral("opponentLeft"), QStringLiteral("noProblems"),
                            QStringLiteral("serverError"), QStringLiteral("serverRestart"), QStringLiteral("algebraNotAvailable"),
                            QStringLiteral("offline")};
    const auto values = MatchStartError::values();
    ASSERT_EQ(values.size(), names.size());
    for (int i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i].index(), i);
        EXPECT_EQ(values[i].name(), names[i]);
        EXPECT_EQ(MatchStartError::fromName(names[i]), values[i]);
    }
    EXPECT_EQ(MatchStartError(MatchStartError::opponentLeft).toString(), QStringLiteral("MatchStartError.opponentLeft"));
    EXPECT_FALSE(MatchStartError::fromName(QStringLiteral("unknown")).has_value());
}

TEST(MatchStartErrorTest, ReasonsMapExactlyAndOnlySomeAreNotCounted)
{
    struct Case {
        const char *reason;
        MatchStartError::Value error;
        bool notCounted;
    };
    // Only no_problems, server_restart and server_error are not counted. The fallback serverError
    // from bad input is counted, which is why "" and null differ from "server_error".
    const Case cases[] = {
        {"ack_timeout", MatchStartError::opponentDidNotJoin, false},
        {"peer_left", MatchStartError::opponentLeft, false},
        {"no_problems", MatchStartError::noProblems, true},
        {"server_restart", MatchStartError::serverRestart, true},
        {"algebra_not_available", MatchStartError::algebraNotAvailable, false},
        {"server_error", MatchStartError::serverError, true},
        {"ACK_TIMEOUT", MatchStartError::serverError, false},
        {" peer_left", MatchStartError::serverError, false},
        {"", MatchStartError::serverError, false},
        {nullptr, MatchStartError::serverError, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason ? c.reason : "null");
        EXPECT_EQ(MatchStartError::fromReason(text(c.reason)), c.error);
        EXPECT_EQ(MatchStartError::isNotCounted(text(c.reason)), c.notCounted);
    }
}

TEST(MatchStartErrorTest, AFailedStartMapsByAbortReasonOrByTheConnectionState)
{
    const auto abort = [](const char *reason) { return std::make_exception_ptr(MatchAbortedException(text(reason))); };
    const auto timeout = std::make_exception_ptr(MatchStartTimeoutException(QStringLiteral("m1")));
    struct Case {
        const char *name;
        std::exception_ptr failure;
        WsConnectionState state;
        MatchStartError::Value expected;
    };
    // server_restart maps to serverRestart even while disconnected, because an abort keeps its
    // reason. A time-out is opponentDidNotJoin only while connected and offline in every other
    // state. A non-abort failure while connected counts as a time-out, and no failure object while
    // disconnected gives offline.
    const Case cases[] = {
        {"abort ack_timeout", abort("ack_timeout"), WsConnectionState::connected, MatchStartError::opponentDidNotJoin},
        {"abort peer_left", abort("peer_left"), WsConnectionState::connected, MatchStartError::opponentLeft},
        {"abort no_problems", abort("no_problems"), WsConnectionState::connected, MatchStartError::noProblems},
        {"abort server_restart", abort("server_restart"), WsConnectionState::disconnected, MatchStartError::serverRestart},
        {"abort algebra_not_available", abort("algebra_not_available"), WsConnectionState::connected,
         MatchStartError::algebraNotAvailable},
        {"abort without reason", abort(nullptr), WsConnectionState::reconnecting, MatchStartError::serverError},
        {"abort other reason", abort("boom"), WsConnectionState::connected, MatchStartError::serverError},
        {"time-out while connected", timeout, WsConnectionState::connected, MatchStartError::opponentDidNotJoin},
        {"time-out while reconnecting", timeout, WsConnectionState::reconnecting, MatchStartError::offline},
        {"time-out while connecting", timeout, WsConnectionState::connecting, MatchStartError::offline},
        {"time-out while disconnected", timeout, WsConnectionState::disconnected, MatchStartError::offline},
        {"other failure while connected", std::make_exception_ptr(std::runtime_error("x")), WsConnectionState::connected,
         MatchStartError::opponentDidNotJoin},
        {"no failure object", nullptr, WsConnectionState::disconnected, MatchStartError::offline},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MatchStartError::fromStartFailure(c.failure, c.state), c.expected);
    }
    // toString wraps the reason in the class name.
    EXPECT_EQ(MatchAbortedException(text("peer_left")).toString(), QStringLiteral("MatchAbortedException(peer_left)"));
}
