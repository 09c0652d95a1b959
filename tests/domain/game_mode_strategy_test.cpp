/*
 * Exercises the GameModeStrategy interface with a toy timed mode. A strategy maps a state and an
 * action, or a state and elapsed time, to a new state without touching its input. ToyStrategy
 * implements both hooks, and ToyController shows a controller that owns the state and reassigns it
 * from each call. The test walks a scripted sequence of answers and ticks through a base-class
 * reference. It then checks that the starting record is unchanged and that one strategy type can
 * drive a controller and separate calls without carrying anything between them.
 */
#include "app/core/domain/strategies/game_mode_strategy.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A toy timed mode: answers score while time is left; the clock ends the run.
struct ToyState {
    int score = 0;
    std::int64_t msLeft = 1000;
    bool isOver = false;
    // Defaulted equality lets EXPECT_EQ compare whole states in the step table.
    bool operator==(const ToyState &) const = default;
};
struct ToyAnswer {
    bool correct = false;
};
struct ToyQuit {};
using ToyAction = std::variant<ToyAnswer, ToyQuit>;

class ToyStrategy final : public GameModeStrategy<ToyState, ToyAction> {
public:
    ToyState onAction(const ToyState &state, const ToyAction &action) const override
    {
        // Once the run is over every action is ignored, so a right answer after the clock ends
        // scores nothing.
        if (state.isOver)
            return state;
        return std::visit(Overloaded{
                              [&](const ToyAnswer &answer) {
                                  if (!answer.correct)
                                      return state;
                                  ToyState next = state;
                                  next.score += 10;
                                  return next;
                              },
                              [&](const ToyQuit &) {
                                  ToyState next = state;
                                  next.isOver = true;
                                  return next;
                              },
                          },
                          action);
    }
    ToyState onTick(const ToyState &state, std::int64_t elapsedMs) const override
    {
        // Zero or negative elapsed time leaves the state as it is, matching the zero-tick step.
        if (state.isOver || elapsedMs <= 0)
            return state;
        ToyState next = state;
        // Clamped at 0: with 600 left, a 900 ms tick gives 0 rather than -300, and reaching 0 also
        // ends the run.
        next.msLeft = std::max<std::int64_t>(0, state.msLeft - elapsedMs);
        next.isOver = next.msLeft == 0;
        return next;
    }
};

// What every mode's controller does: hold the state, feed the strategy, keep the effects to itself.
template <GameModeStrategyType S>
class ToyController {
public:
    explicit ToyController(std::unique_ptr<const S> strategy) : strategy_(std::move(strategy)) {}
    // Each call replaces state_ with the strategy's result; the strategy is held const and keeps
    // nothing itself.
    void act(const typename S::ActionType &action) { state_ = strategy_->onAction(state_, action); }
    void tick(std::int64_t elapsedMs) { state_ = strategy_->onTick(state_, elapsedMs); }
    const typename S::StateType &state() const { return state_; }

private:
    std::unique_ptr<const S> strategy_;
    typename S::StateType state_{};
};

} // namespace

// Compile-time check that ToyStrategy meets the concept the controller template requires.
static_assert(GameModeStrategyType<ToyStrategy>);

TEST(GameModeStrategyTest, AToyModeRunsThroughTheInterfaceWithoutChangingWhatItIsGiven)
{
    const ToyStrategy strategy;
    const GameModeStrategy<ToyState, ToyAction> &mode = strategy;
    const ToyState start;

    struct Step {
        const char *name;
        std::variant<ToyAction, std::int64_t> input; // an action or a tick
        ToyState expected;
    };
    const std::vector<Step> steps = {
        {"a right answer scores", ToyAnswer{true}, {10, 1000, false}},
        {"a wrong answer changes nothing", ToyAnswer{false}, {10, 1000, false}},
        {"time passes", std::int64_t{400}, {10, 600, false}},
        {"a zero tick changes nothing", std::int64_t{0}, {10, 600, false}},
        {"another right answer", ToyAnswer{true}, {20, 600, false}},
        {"the clock runs out", std::int64_t{900}, {20, 0, true}},
        {"after the end nothing counts", ToyAnswer{true}, {20, 0, true}},
    };
    ToyState state = start;
    for (const Step &step : steps) {
        // before is a separate copy, so each step hands the strategy an unchanged record and the
        // result replaces state.
        const ToyState before = state;
        state = std::holds_alternative<ToyAction>(step.input) ? mode.onAction(before, std::get<ToyAction>(step.input))
                                                              : mode.onTick(before, std::get<std::int64_t>(step.input));
        EXPECT_EQ(state, step.expected) << step.name;
    }
    EXPECT_EQ(start, ToyState{}) << "the given record is never changed";

    // One instance serves several runs: it keeps nothing between calls.
    ToyController<ToyStrategy> controller(std::make_unique<const ToyStrategy>());
    controller.act(ToyAnswer{true});
    controller.act(ToyQuit{});
    controller.tick(5000);
    // Quit ends the run after one scoring answer, so the 5000 ms tick is ignored and msLeft stays
    // at 1000.
    EXPECT_EQ(controller.state(), (ToyState{10, 1000, true}));
    EXPECT_EQ(strategy.onAction(start, ToyAnswer{true}), (ToyState{10, 1000, false}));
}
