/*
 * Makes the race's addition problems. shared() lazily creates one process-wide SeededRandom, and
 * initializeSeed replaces it. Both generateEasyProblem overloads end in buildProblem, which picks
 * the wrong options, shuffles them and stamps an id. Since every draw goes through the given
 * source, the same seed gives the same texts, options and hints.
 */
#include "app/features/games/maths_challenge/domain/services/maths_generator.h"

#include "app/core/domain/seeded_random.h"
#include "app/core/utils/wall_clock.h"

#include <QList>
#include <QRandomGenerator>

#include <memory>

namespace {

std::unique_ptr<SeededRandom> &sharedSlot()
{
    static std::unique_ptr<SeededRandom> generator;
    return generator;
}

} // namespace

RandomSource &MathsGenerator::shared()
{
    auto &slot = sharedSlot();
    // The first call made without a seed takes one 64-bit value from Qt's global generator.
    if (!slot)
        slot = std::make_unique<SeededRandom>(static_cast<std::int64_t>(QRandomGenerator::global()->generate64()));
    return *slot;
}

void MathsGenerator::initializeSeed(std::int64_t seed)
{
    sharedSlot() = std::make_unique<SeededRandom>(seed);
}

MathProblem MathsGenerator::generateEasyProblem(const WallClock &clock) { return generateEasyProblem(shared(), clock); }

MathProblem MathsGenerator::generateEasyProblem(RandomSource &random, const WallClock &clock)
{
    const int a = 10 + static_cast<int>(random.nextInt(40));
    const int b = 10 + static_cast<int>(random.nextInt(40));
    const QString text = QStringLiteral("%1 + %2 = ?").arg(a).arg(b);
    // Example: a = 37 and b = 25 give tens of 30 and 20, the hints "30 + 20 = 50" and "Now add the
    // ones: 7 + 5", and the answer 62 at step 2.
    const int tensA = a - a % 10;
    const int tensB = b - b % 10;
    const QStringList hints{QStringLiteral("Break it down: add the tens first"),
                            QStringLiteral("%1 + %2 = %3").arg(tensA).arg(tensB).arg(tensA + tensB),
                            QStringLiteral("Now add the ones: %1 + %2").arg(a % 10).arg(b % 10)};
    return buildProblem(a + b, 2, hints, text, random, clock);
}

MathProblem MathsGenerator::buildProblem(int answer, int difficultyStep, const QStringList &hints,
                                         const QString &text, RandomSource &random, const WallClock &clock)
{
    QList<int> wrong;
    while (wrong.size() < 3) {
        const auto kind = random.nextInt(3);
        int candidate = 0;
        if (kind == 0)
            candidate = answer + static_cast<int>(random.nextInt(10)) + 1;
        else if (kind == 1)
            candidate = answer - (static_cast<int>(random.nextInt(10)) + 1);
        else
            candidate = random.nextInt(2) == 0 ? answer + 10 : answer - 10;
        // For a non-negative answer a negative candidate is mirrored: answer 3 with candidate -4
        // gives 4. A candidate equal to the answer or already taken is dropped and drawn again, so
        // the number of draws varies.
        if (answer >= 0 && candidate < 0)
            candidate = -candidate;
        if (candidate == answer || wrong.contains(candidate))
            continue;
        wrong.append(candidate);
    }

    QStringList options{QString::number(answer)};
    for (int value : wrong)
        options.append(QString::number(value));
    random.shuffle(options);

    const QString id = QStringLiteral("gen_%1_%2").arg(clock.now().toMSecsSinceEpoch()).arg(random.nextInt(1000));
    return MathProblem{id, text, options, QString::number(answer), hints, difficultyStep};
}
