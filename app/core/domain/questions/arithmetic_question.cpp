#include "app/core/domain/questions/arithmetic_question.h"

#include "app/core/utils/number_format.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// The distinct fillers that the loop below can ever produce, used only to refuse a count it could never
// reach (the loop would spin forever).
QList<double> reachableFillers(double answer, bool whole, std::int64_t spread)
{
    QList<double> values;
    const auto add = [&values](double v) {
        if (!values.contains(v))
            values << v;
    };
    const std::int64_t steps = whole ? spread : 6;
    for (std::int64_t k = 1; k <= steps; ++k) {
        const double offset = whole ? static_cast<double>(k) : static_cast<double>(k) * 0.25;
        for (double candidate : {answer + offset, answer - offset}) {
            if (answer >= 0 && candidate < 0)
                candidate = answer + offset;
            if (whole)
                candidate = std::round(candidate);
            if (candidate != answer)
                add(candidate);
        }
    }
    return values;
}

} // namespace

QList<double> ArithmeticQuestion::wrongAnswers(RandomSource &random, int count) const
{
    QList<double> result;
    if (count <= 0)
        return result;
    // Beyond 2^53 (or at infinity) answer + offset rounds back to the answer, so no filler would ever
    // be found; NaN has no neighbours at all.
    if (!std::isfinite(answer) || std::abs(answer) > 9007199254740992.0)
        throw std::invalid_argument("ArithmeticQuestion: no wrong answers near " + formatAnswer(answer).toStdString());
    const bool whole = answer == std::round(answer);
    // Clamped so that large answers cannot exceed the generator's bound.
    const double scaled = std::round(std::abs(answer) * 0.2);
    const auto spread = static_cast<std::int64_t>(std::clamp(scaled, 3.0, 4294967296.0));

    int taken = 0;
    for (double trap : traps) {
        if (taken == count)
            break;
        if (trap == answer)
            continue;
        ++taken;
        if (!result.contains(trap))
            result << trap;
    }

    // Three fillers are always reachable; only larger counts need the check.
    if (count > 3 && result.size() < count && (whole ? spread < count : count > 6)) {
        QList<double> all = result;
        for (double v : reachableFillers(answer, whole, spread))
            if (!all.contains(v))
                all << v;
        if (all.size() < count)
            throw std::invalid_argument("ArithmeticQuestion: cannot find " + std::to_string(count)
                                        + " distinct wrong answers near " + formatAnswer(answer).toStdString());
    }

    while (result.size() < count) {
        const double offset = whole ? static_cast<double>(random.nextInt(spread) + 1)
                                    : static_cast<double>(random.nextInt(6) + 1) * 0.25;
        double candidate = random.nextBool() ? answer + offset : answer - offset;
        if (answer >= 0 && candidate < 0)
            candidate = answer + offset;
        if (candidate == answer)
            continue;
        if (whole)
            candidate = std::round(candidate);
        if (!result.contains(candidate))
            result << candidate;
    }
    return result;
}

QString formatAnswer(double value)
{
    if (NumberFormat::isWhole(value))
        return NumberFormat::shortest(std::round(value));
    return NumberFormat::shortest(value);
}
