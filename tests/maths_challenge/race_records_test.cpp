/*
 * Tests the race game state record and the speed-race strategy that folds server events and clock
 * ticks into it. `RaceGameData` is an immutable value: `copyWith` builds changed copies, and
 * equality, hashing, `toText` and `toJson` must agree on its fields. `applyRaceEvent` wraps each
 * event in a websocket action and returns the state the strategy derives from it. `onTick` is
 * checked on its own for the countdown and breather timers. Unreadable payloads must throw rather
 * than return a partial state.
 */
#include "app/core/exceptions/app_exception.h"
#include "app/features/games/maths_challenge/domain/models/race_game_data.h"
#include "app/features/games/maths_challenge/domain/strategies/maths_speed_race_strategy.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSet>

#include <functional>

namespace {

// The open problem the helper states start with, so the cases can tell whether a new one was
// installed.
const MathProblem kRaceOpen{"p0", "1 + 1 = ?", {"2", "3", "4", "5"}, "2", {"a", "b", "c"}, 1};
// The wire form of `kRaceNext`; a correct parse of this JSON must compare equal to that struct.
const QJsonObject kRaceNextJson{{"id", "s7"}, {"text", "12 + 30 = ?"}, {"options", QJsonArray{"42", "41", "52", "32"}},
                            {"correctAnswer", "42"}, {"hints", QJsonArray{"h1"}}, {"difficultyStep", 1}};
const MathProblem kRaceNext{"s7", "12 + 30 = ?", {"42", "41", "52", "32"}, "42", {"h1"}, 1};

// Besides the status, it sets a problem, a selected answer `3` and hint level 2, so the cases can
// see which events reset them.
RaceGameData raceInStatus(RaceStatus status)
{
    return RaceGameData{}.copyWith({.status = status,
                                    .currentProblem = kRaceOpen,
                                    .selectedAnswer = QStringLiteral("3"),
                                    .activeHintLevel = 2});
}

RaceGameData applyRaceEvent(const RaceGameData &state, SpeedRaceEvent event)
{
    // Uses a fresh strategy for every event, so nothing carries over from one case to the next
    // except the given state.
    return MathsSpeedRaceStrategy().onAction(state, RaceWebSocketEventAction{std::move(event)});
}

} // namespace

TEST(RaceGameDataTest, EqualityCopyWithTextAndJson)
{
    const RaceGameData fresh;
    EXPECT_EQ(fresh, RaceGameData{});
    EXPECT_EQ(qHash(fresh), qHash(RaceGameData{}));
    RaceGameData won = fresh;
    won.roundWinners << QStringLiteral("YOU");
    EXPECT_NE(won, fresh);
    EXPECT_NE(qHash(won), qHash(fresh));

    // In `copyWith`, an omitted optional keeps its value, while an explicitly empty optional
    // clears it. Both uses are checked, including clearing `startError` back to a state equal to
    // `fresh`.
    const RaceGameData decided = fresh.copyWith({.matchWinnerId = QStringLiteral("u1")});
    EXPECT_EQ(decided.copyWith({.currentRound = 2}).matchWinnerId, std::optional<QString>("u1")) << "omitted: kept";
    EXPECT_EQ(decided.copyWith({.matchWinnerId = std::optional<QString>{}}).matchWinnerId, std::nullopt)
        << "given as absent: cleared";
    EXPECT_EQ(fresh.copyWith({.startError = MatchStartError(MatchStartError::offline)})
                  .copyWith({.startError = std::optional<MatchStartError>{}}),
              fresh);

    // The text form lists all 23 fields in declaration order with their defaults, such as a 60 s
    // match timer, a 5 s breather, a 3 s countdown and `Opponent` as the name.
    EXPECT_EQ(fresh.toText(),
              QStringLiteral("RaceGameData(status: RaceStatus.searching, duelId: null, currentRound: 1, playerPosition: 0, "
                             "opponentPosition: 0, matchTimer: 60, roundWinners: [], currentProblem: null, "
                             "selectedAnswer: null, activeHintLevel: 0, opponentGesture: null, playerGesture: null, "
                             "breatherTimer: 5, countdownTimer: 3, opponentForfeited: false, playerForfeited: false, "
                             "matchWinnerId: null, isReconnecting: false, isOpponentReconnecting: false, "
                             "connectionLostError: false, myPlayerKey: null, startError: null, opponentName: Opponent)"));
    EXPECT_TRUE(won.copyWith({.startError = MatchStartError(MatchStartError::offline)})
                    .toText()
                    .contains(QStringLiteral("roundWinners: [YOU]")));

    const QJsonObject json = toJson(fresh.copyWith({.status = RaceStatus::breather,
                                                    .roundWinners = QStringList{"YOU", "TIE"},
                                                    .currentProblem = kRaceNext,
                                                    .startError = MatchStartError(MatchStartError::offline)}));
    // The JSON form carries the same 23 fields. Enums are written by name, and an absent problem
    // or start error becomes JSON null.
    EXPECT_EQ(json.size(), 23);
    EXPECT_EQ(json.value("status"), QJsonValue("breather"));
    EXPECT_EQ(json.value("startError"), QJsonValue("offline"));
    EXPECT_EQ(json.value("roundWinners"), QJsonValue(QJsonArray{"YOU", "TIE"}));
    EXPECT_EQ(json.value("currentProblem").toObject().value("id"), QJsonValue("s7"));
    EXPECT_TRUE(toJson(fresh).value("startError").isNull());
    EXPECT_TRUE(toJson(fresh).value("currentProblem").isNull());
}

TEST(MathsSpeedRaceStrategyTest, EventsAsTheRulesSay)
{
    struct Case {
        const char *name;
        RaceGameData state;
        SpeedRaceEvent event;
        std::function<void(const RaceGameData &before, const RaceGameData &after)> check;
    };
    // States for both player keys, used to check how the event's p1 and p2 figures are assigned to
    // each side.
    const RaceGameData p2 = raceInStatus(RaceStatus::playing).copyWith({.myPlayerKey = QStringLiteral("p2")});
    const RaceGameData p1 = raceInStatus(RaceStatus::playing).copyWith({.myPlayerKey = QStringLiteral("p1")});
    // With no player key the strategy reads positions as p2, so event (40, 55) puts the player at
    // 55. A tick changes only the timer, even in results. Answer results are ignored in breather
    // and results, and one with a null problem leaves the state and its selected answer as they
    // were. In countdown, an answer result installs the problem, starts play and clears the
    // selection and hint level.
    const std::vector<Case> cases{
        {"tick in results still applies", raceInStatus(RaceStatus::results), RoundTimerTickEvent{17},
         [](auto &b, auto &a) { EXPECT_EQ(a, b.copyWith({.matchTimer = 17})); }},
        {"positions as p2", p2, PlayerPositionsEvent{40, 55},
         [](auto &, auto &a) { EXPECT_EQ(std::pair(a.playerPosition, a.opponentPosition), std::pair(55, 40)); }},
        {"positions with no key: as p2", raceInStatus(RaceStatus::countdown), PlayerPositionsEvent{40, 55},
         [](auto &, auto &a) { EXPECT_EQ(std::pair(a.playerPosition, a.opponentPosition), std::pair(55, 40)); }},
        {"positions as p1", p1, PlayerPositionsEvent{40, 55},
         [](auto &, auto &a) { EXPECT_EQ(std::pair(a.playerPosition, a.opponentPosition), std::pair(40, 55)); }},
        {"answer result in breather: nothing", raceInStatus(RaceStatus::breather),
         AnswerResultEvent{{{"isCorrect", true}, {"nextProblem", kRaceNextJson}}}, [](auto &b, auto &a) { EXPECT_EQ(a, b); }},
        {"answer result in results: nothing", raceInStatus(RaceStatus::results), AnswerResultEvent{{{"nextProblem", kRaceNextJson}}},
         [](auto &b, auto &a) { EXPECT_EQ(a, b); }},
        {"answer result in countdown installs the problem", raceInStatus(RaceStatus::countdown),
         AnswerResultEvent{{{"isCorrect", false}, {"nextProblem", kRaceNextJson}}},
         [](auto &b, auto &a) {
             EXPECT_EQ(a, b.copyWith({.status = RaceStatus::playing,
                                      .currentProblem = kRaceNext,
                                      .selectedAnswer = std::optional<QString>{},
                                      .activeHintLevel = 0}));
         }},
        {"answer result without a problem keeps the lock", raceInStatus(RaceStatus::playing),
         AnswerResultEvent{{{"isCorrect", true}, {"nextProblem", QJsonValue::Null}}},
         [](auto &b, auto &a) { EXPECT_EQ(a, b); }},
        {"round end: breather of 5, winner not recorded", raceInStatus(RaceStatus::playing).copyWith({.breatherTimer = 0}),
         RoundEndedEvent{"p1"},
         [](auto &b, auto &a) {
             // A round end restarts the breather at 5 but leaves `roundWinners` untouched, so the
             // strategy does not record the winner here.
             EXPECT_EQ(a, b.copyWith({.status = RaceStatus::breather, .breatherTimer = 5}));
         }},
        {"next round with a problem", raceInStatus(RaceStatus::breather), NextRoundStartedEvent{{{"nextProblem", kRaceNextJson}}},
         [](auto &b, auto &a) {
             // Round 1 becomes 2, the parsed problem replaces the open one, and the selection and
             // hint level reset.
             EXPECT_EQ(a, b.copyWith({.status = RaceStatus::playing,
                                      .currentRound = 2,
                                      .currentProblem = kRaceNext,
                                      .selectedAnswer = std::optional<QString>{},
                                      .activeHintLevel = 0}));
         }},
        {"next round with a non-object problem keeps the problem", raceInStatus(RaceStatus::breather),
         NextRoundStartedEvent{{{"nextProblem", "s7"}}},
         [](auto &, auto &a) {
             // A non-object `nextProblem` at the start of a round keeps the old problem but still
             // starts the next round, whereas the same value in an answer result throws.
             EXPECT_EQ(a.currentProblem, kRaceOpen);
             EXPECT_EQ(a.currentRound, 2);
             EXPECT_EQ(a.status, RaceStatus::playing);
             EXPECT_EQ(a.selectedAnswer, std::nullopt);
         }},
        {"results with a winner", raceInStatus(RaceStatus::playing), MatchResultsEvent{{{"winnerId", "u9"}}},
         [](auto &b, auto &a) {
             EXPECT_EQ(a, b.copyWith({.status = RaceStatus::results, .matchWinnerId = QStringLiteral("u9")}));
         }},
        {"results with null clear a set winner", raceInStatus(RaceStatus::results).copyWith({.matchWinnerId = QStringLiteral("u9")}),
         MatchResultsEvent{{{"winnerId", QJsonValue::Null}}},
         [](auto &, auto &a) {
             EXPECT_EQ(a.matchWinnerId, std::nullopt);
             EXPECT_EQ(a.status, RaceStatus::results);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.check(c.state, applyRaceEvent(c.state, c.event));
    }
}

// The strategy takes the state by const reference and throws `FormatException`, so the caller's
// state is never partly updated.
TEST(MathsSpeedRaceStrategyTest, UnreadableEventsThrowAndLeaveTheStateToTheCaller)
{
    const std::vector<std::pair<const char *, SpeedRaceEvent>> cases{
        {"answer result with a text problem", AnswerResultEvent{{{"nextProblem", "s7"}}}},
        {"answer result with an unreadable problem", AnswerResultEvent{{{"nextProblem", QJsonObject{{"id", 7}}}}}},
        {"next round with an unreadable problem", NextRoundStartedEvent{{{"nextProblem", QJsonObject{{"text", "t"}}}}}},
        {"winner as a number", MatchResultsEvent{{{"winnerId", 12}}}},
    };
    const RaceGameData state = raceInStatus(RaceStatus::playing);
    for (const auto &[name, event] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(applyRaceEvent(state, event), FormatException);
    }
}

// Each call moves a timer one step, whatever the second argument is here. The countdown goes 3, 2,
// 1, and the third tick switches to playing with the timer left at 1.
TEST(MathsSpeedRaceStrategyTest, TicksCountTheCountdownAndTheBreatherOnly)
{
    const MathsSpeedRaceStrategy strategy;
    RaceGameData state = RaceGameData{}.copyWith({.status = RaceStatus::countdown});
    QList<std::pair<RaceStatus, int>> seen;
    for (int i = 0; i < 3; ++i) {
        state = strategy.onTick(state, 0);
        seen << std::pair(state.status, state.countdownTimer);
    }
    EXPECT_EQ(seen, (QList<std::pair<RaceStatus, int>>{
                        {RaceStatus::countdown, 2}, {RaceStatus::countdown, 1}, {RaceStatus::playing, 1}}));

    state = RaceGameData{}.copyWith({.status = RaceStatus::breather});
    QList<int> breather;
    // The breather stops at 0 and keeps the breather status, so only a server event can start the
    // next round.
    for (int i = 0; i < 7; ++i)
        breather << (state = strategy.onTick(state, 999)).breatherTimer;
    EXPECT_EQ(breather, (QList<int>{4, 3, 2, 1, 0, 0, 0}));
    EXPECT_EQ(state.status, RaceStatus::breather);

    // Ticks leave every other status unchanged, with selection, hint level and problem intact.
    for (RaceStatus status : {RaceStatus::searching, RaceStatus::playing, RaceStatus::feedback, RaceStatus::results}) {
        const RaceGameData other = raceInStatus(status);
        EXPECT_EQ(strategy.onTick(other, 1000), other) << raceStatusName(status).toStdString();
    }
}
