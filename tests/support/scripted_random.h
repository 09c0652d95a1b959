#pragma once

#include "app/core/domain/random_source.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>

// A generator whose draws a test queues in advance. Every call must match the next queued draw in kind and
// bound; a mismatch or a call past the end of the script fails the running test. calls() lists what was
// drawn ("int(11)", "double", "bool"), so a test can pin the exact draw order of a generator.
class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom() = default;

    // Queues one nextInt(bound) that returns value (0 <= value < bound).
    ScriptedRandom &i(std::int64_t bound, std::int64_t value);
    ScriptedRandom &d(double value);
    ScriptedRandom &b(bool value);
    // Queues draws written compactly, separated by blanks: "t"/"f" a bool, "11:4" nextInt(11) giving 4,
    // "d0.25" a double. A malformed token fails the test.
    ScriptedRandom &script(const QString &draws);

    std::int64_t nextInt(std::int64_t bound) override;
    double nextDouble() override;
    bool nextBool() override;

    QStringList calls() const { return m_calls; }
    qsizetype remaining() const { return static_cast<qsizetype>(m_queue.size()); }

private:
    enum class Kind { integer, real, boolean };
    struct Draw {
        Kind kind;
        std::int64_t bound = 0;
        std::int64_t intValue = 0;
        double realValue = 0;
        bool boolValue = false;
    };
    Draw take(Kind kind, std::int64_t bound, const QString &call);

    std::deque<Draw> m_queue;
    QStringList m_calls;
};

// Forwards to another generator and records each call as ScriptedRandom does.
class RecordingRandom final : public RandomSource {
public:
    explicit RecordingRandom(RandomSource &inner) : m_inner(inner) {}

    std::int64_t nextInt(std::int64_t bound) override;
    double nextDouble() override;
    bool nextBool() override;

    QStringList calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    RandomSource &m_inner;
    QStringList m_calls;
};

// What `draw` makes from exactly the draws written in `draws` (as ScriptedRandom::script reads them); a draw
// left unused fails the running test.
template <typename Draw>
auto drawnFrom(const char *draws, Draw draw)
{
    ScriptedRandom random;
    random.script(QString::fromUtf8(draws));
    auto made = draw(random);
    EXPECT_EQ(random.remaining(), 0) << draws;
    return made;
}
