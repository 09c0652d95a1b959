#pragma once

#include "app/core/domain/random_source.h"
#include "app/core/domain/seeded_random.h"
#include "app/features/games/raduza_dired/domain/models/power_up_type.h"

#include <deque>
#include <optional>

// A seeded generator that decides, per spawned block, whether it is a power-up: the first real-number draw
// of each expression is forced (no power-up unless one is queued), everything else comes from the seed.
// A block's colour draw (nextInt(6)) and position draw end a spawn.
class SteeredRandom final : public RandomSource {
public:
    explicit SteeredRandom(std::int64_t seed) : m_inner(seed) {}

    void queuePowerUp(PowerUpType type) { m_powerUps.push_back(type); }
    void queuePlain() { m_powerUps.push_back(std::nullopt); }

    std::int64_t nextInt(std::int64_t bound) override
    {
        if (m_forcedType) {
            const auto type = *m_forcedType;
            m_forcedType.reset();
            return static_cast<std::int64_t>(type);
        }
        if (bound == 6)
            m_expectPosition = true;
        return m_inner.nextInt(bound);
    }
    double nextDouble() override
    {
        if (m_expectPosition) {
            m_expectPosition = false;
            m_atExpressionStart = true;
            return m_inner.nextDouble();
        }
        if (m_atExpressionStart) {
            m_atExpressionStart = false;
            std::optional<PowerUpType> next;
            if (!m_powerUps.empty()) {
                next = m_powerUps.front();
                m_powerUps.pop_front();
            }
            if (!next)
                return 0.99;
            m_forcedType = *next;
            return 0.0;
        }
        return m_inner.nextDouble();
    }
    bool nextBool() override { return m_inner.nextBool(); }

private:
    SeededRandom m_inner;
    std::deque<std::optional<PowerUpType>> m_powerUps;
    std::optional<PowerUpType> m_forcedType;
    bool m_atExpressionStart = true;
    bool m_expectPosition = false;
};
