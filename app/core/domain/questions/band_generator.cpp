/*
 * Builds one arithmetic question for a level and tier, drawing every operand from the caller's
 * seeded stream. Band inherits the stretched draws of StretchRandom, and question() dispatches on
 * level and tier to a small generator. Each generator draws its numbers into named locals, one
 * statement per draw, before building the text. The static helpers add, sub, mul and div then join
 * the shown operands with the operator strings and compute the answer. No generator sets traps.
 */
#include "app/core/domain/questions/band_generator.h"

#include "app/core/domain/questions/stretch_random.h"

namespace {

const QString kPlus = QStringLiteral(" + ");
const QString kMinus = QStringLiteral(" \u2212 ");
const QString kTimes = QStringLiteral(" \u00D7 ");
const QString kDivide = QStringLiteral(" \u00F7 ");

QString numberText(long long v)
{
    return QString::number(v);
}

// One question of the band table; lives for one question. Every draw is sequenced explicitly because the
// order of draws is part of the seeded stream (argument evaluation order is unspecified in C++).
class Band : public StretchRandom {
public:
    using StretchRandom::StretchRandom;

    // Each case returns straight away, so the draws made here are exactly those of the chosen
    // branch. A coin() decides between the two shapes of a tier before any operand is drawn.
    ArithmeticQuestion question(PlayerLevel level, QuestionTier tier)
    {
        switch (level) {
        case PlayerLevel::novice:
            switch (tier) {
            case QuestionTier::easy: return noviceEasy();
            case QuestionTier::medium: return addOrSub(20);
            case QuestionTier::hard: return addOrSub(50);
            }
            break;
        case PlayerLevel::apprentice:
            switch (tier) {
            case QuestionTier::easy: return addOrSub(100);
            case QuestionTier::medium:
                if (coin()) {
                    const int f = pick(QList<int>{2, 3, 4, 5, 10});
                    const int m = n(1, 10);
                    return mul(f, m);
                } else {
                    const int a = n(20, 100);
                    const int b = n(1, 19);
                    return sub(a, b);
                }
            case QuestionTier::hard:
                if (coin()) {
                    const int a = n(2, 10);
                    const int b = n(2, 10);
                    return mul(a, b);
                } else {
                    const int d = n(2, 10);
                    const int q = n(1, 10);
                    return div(d, q);
                }
            }
            break;
        case PlayerLevel::challenger:
            switch (tier) {
            case QuestionTier::easy:
                if (coin()) {
                    const int a = n(2, 12);
                    const int b = n(2, 12);
                    return mul(a, b);
                } else {
                    const int d = n(2, 12);
                    const int q = n(2, 12);
                    return div(d, q);
                }
            case QuestionTier::medium:
                if (coin()) {
                    const int a = n(10, 99);
                    const int b = n(2, 9);
                    return mul(a, b);
                } else {
                    const int d = n(2, 12);
                    const int q = n(2, 12);
                    return div(d, q);
                }
            case QuestionTier::hard:
                return coin() ? twoSteps() : negatives();
            }
            break;
        case PlayerLevel::master:
            switch (tier) {
            case QuestionTier::easy: return mixedSigned();
            case QuestionTier::medium:
                // Draws 0, 1 or 2 with equal chance and without stretch, so the stretch widens
                // only the operands, not the choice of kind.
                switch (random().nextInt(3)) {
                case 0: return twoDigitTimes();
                case 1: return square();
                default: return decimal();
                }
            case QuestionTier::hard:
                switch (random().nextInt(3)) {
                case 0: return brackets();
                case 1: return squareRoot();
                default: return percent();
                }
            }
            break;
        }
        // Reached only for a level or tier outside the enumerators, which then gets the novice
        // easy question.
        return noviceEasy();
    }

private:
    // Negative operands are wrapped in brackets so that the sign never touches the operator:
    // show(-4) gives "(-4)", and sub(3, -4) reads "3 − (-4)".
    static QString show(long long v) { return v < 0 ? QStringLiteral("(") + numberText(v) + QStringLiteral(")") : numberText(v); }
    static ArithmeticQuestion make(const QString &text, double answer) { return {text, answer, {}}; }

    static ArithmeticQuestion add(long long a, long long b) { return make(show(a) + kPlus + show(b), a + b); }
    static ArithmeticQuestion sub(long long a, long long b) { return make(show(a) + kMinus + show(b), a - b); }
    static ArithmeticQuestion mul(long long a, long long b) { return make(show(a) + kTimes + show(b), a * b); }
    // The dividend is built as d × q, so the division is always exact: d = 3 and q = 7 give "21 ÷
    // 3" with answer 7.
    static ArithmeticQuestion div(long long d, long long q) { return make(show(d * q) + kDivide + show(d), q); }

    ArithmeticQuestion noviceEasy()
    {
        const int a = n(0, 10);
        // The second addend is drawn without stretch from 0..10 - a, so the sum never exceeds 10.
        // At stretch 0, a lies in 0..6 because round(10 × 0.6) is 6; with a = 6, b lies in 0..4.
        const int b = static_cast<int>(random().nextInt(11 - a));
        return add(a, b);
    }

    ArithmeticQuestion addOrSub(int max)
    {
        // The part is never larger than the total, so neither form goes below zero. add(total -
        // part, part) has the total as its answer, and sub(total, part) gives total - part.
        const int total = n(0, max);
        const int part = n(0, total);
        return coin() ? add(total - part, part) : sub(total, part);
    }

    ArithmeticQuestion twoSteps()
    {
        const int a = n(2, 12);
        const int b = n(2, 12);
        const int c = n(1, 50);
        const QString product = QStringLiteral("(") + numberText(a) + kTimes + numberText(b) + QStringLiteral(")");
        if (coin())
            return make(product + kMinus + numberText(c), a * b - c);
        return make(product + kPlus + numberText(c), a * b + c);
    }

    ArithmeticQuestion negatives()
    {
        const int u = n(1, 50);
        const int w = n(1, 50);
        // Case 0 always gives -w, for example 5 − 12 = -7. Case 1 gives w - u, which may have
        // either sign. Case 2 gives -u - w, shown as "(-u) − w".
        switch (random().nextInt(3)) {
        case 0: return sub(u, u + w);
        case 1: return add(-u, w);
        default: return sub(-u, w);
        }
    }

    int signedOperand(int maxMagnitude)
    {
        const int sign = coin() ? 1 : -1;
        return sign * n(1, maxMagnitude);
    }

    ArithmeticQuestion mixedSigned()
    {
        // Kinds 0 and 1 add or subtract with operands up to 144, while kinds 2 and 3 multiply or
        // divide up to 12. Each signed operand takes two draws, a coin and then a magnitude. For
        // division, s1 is the divisor and s2 the quotient: s1 = -3 and s2 = 4 show "(-12) ÷ (-3)"
        // with answer 4.
        const auto kind = random().nextInt(4);
        const int limit = kind < 2 ? 144 : 12;
        const int s1 = signedOperand(limit);
        const int s2 = signedOperand(limit);
        switch (kind) {
        case 0: return add(s1, s2);
        case 1: return sub(s1, s2);
        case 2: return mul(s1, s2);
        default: return div(s1, s2);
        }
    }

    ArithmeticQuestion twoDigitTimes()
    {
        const int a = n(11, 99);
        const int b = n(11, 99);
        return mul(a, b);
    }

    ArithmeticQuestion square()
    {
        const int a = n(2, 20);
        return make(numberText(a) + QStringLiteral("\u00B2"), a * a);
    }

    ArithmeticQuestion decimal()
    {
        const int m = n(1, 50);
        // Cases 0 and 1 double or quadruple m so that the product is m. Case 2 is the only
        // generator with a non-whole answer: m = 7 gives "15 ÷ 2" = 7.5.
        switch (random().nextInt(3)) {
        case 0: return make(numberText(2 * m) + kTimes + QStringLiteral("0.5"), m);
        case 1: return make(numberText(4 * m) + kTimes + QStringLiteral("0.25"), m);
        default: return make(numberText(2 * m + 1) + kDivide + QStringLiteral("2"), m + 0.5);
        }
    }

    ArithmeticQuestion brackets()
    {
        const int a = n(2, 20);
        const int b = n(2, 20);
        const int c = n(2, 9);
        const int d = n(2, 9);
        // All four operands are drawn before the coin, so both shapes use the same number of draws
        // even though the first shape ignores d.
        if (coin())
            return make(QStringLiteral("(") + numberText(a) + kPlus + numberText(b) + QStringLiteral(")") + kTimes + numberText(c),
                        (a + b) * c);
        return make(QStringLiteral("(") + numberText(a) + kTimes + numberText(c) + QStringLiteral(")") + kMinus
                        + QStringLiteral("(") + numberText(b) + kTimes + numberText(d) + QStringLiteral(")"),
                    a * c - b * d);
    }

    ArithmeticQuestion squareRoot()
    {
        const int a = n(2, 20);
        return make(QStringLiteral("\u221A") + numberText(a * a), a);
    }

    static int gcd(int a, int b) { return b == 0 ? a : gcd(b, a % b); }

    ArithmeticQuestion percent()
    {
        const int p = pick(QList<int>{10, 25, 50});
        // k is the smallest factor that makes p % of k × m whole. It is 10, 4 or 2 for p = 10, 25
        // or 50, so k × p is 100 and the answer is m. For example, p = 25 and m = 3 give "25% of
        // 12" = 3.
        const int k = 100 / gcd(p, 100);
        const int m = n(1, 20);
        return make(numberText(p) + QStringLiteral("% of ") + numberText(k * m), k * m * p / 100);
    }
};

} // namespace

ArithmeticQuestion bandQuestion(PlayerLevel level, QuestionTier tier, RandomSource &random, double stretch)
{
    // The Band borrows `random` only for this call, and its constructor clamps the stretch.
    return Band(random, stretch).question(level, tier);
}
