#pragma once

#include <concepts>
#include <cstdint>
#include <variant>

// How a game mode turns actions and clock ticks into its next state. `State` is the mode's immutable state
// record; `Action` is the mode's action family, a std::variant of its action records. A strategy is pure:
// it holds nothing (one instance serves a whole run), never changes the state it is given, does no input
// or output, starts no timer and reads no clock. The mode's controller owns the state, feeds the strategy
// and carries out every effect itself.
template <typename State, typename Action>
class GameModeStrategy {
public:
    using StateType = State;
    using ActionType = Action;

    virtual ~GameModeStrategy() = default;

    // The state after `action`: a new record, or `state` itself when nothing changes.
    virtual State onAction(const State &state, const Action &action) const = 0;
    // The state after `elapsedMs` whole milliseconds since the previous tick. A mode that counts whole
    // steps may ignore the elapsed time; a mode without a clock returns `state`.
    virtual State onTick(const State &state, std::int64_t elapsedMs) const = 0;

protected:
    GameModeStrategy() = default;
    GameModeStrategy(const GameModeStrategy &) = default;
    GameModeStrategy &operator=(const GameModeStrategy &) = default;
};

// Any strategy of a mode, seen through its state and action types.
template <typename S>
concept GameModeStrategyType =
    std::derived_from<S, GameModeStrategy<typename S::StateType, typename S::ActionType>>;

// Visits an action family with one lambda per action record:
//   std::visit(Overloaded{[&](const Answer &a) {...}, [&](const Quit &) {...}}, action)
template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;
