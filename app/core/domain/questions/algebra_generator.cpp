/*
 * Generates one algebra question for a level and tier, with its answer and a list of wrong answers
 * (traps) drawn from common mistakes. algebraQuestion rejects the novice and apprentice levels and
 * hands the random source and stretch to Algebra. Algebra's question method picks a builder by
 * level and tier. The builders draw numbers through StretchRandom, write the equation text with
 * terms and equation, and wrap the result through x or pair.
 */
#include "app/core/domain/questions/algebra_generator.h"

#include "app/core/domain/questions/stretch_random.h"

#include <QStringList>

#include <optional>
#include <stdexcept>
#include <utility>

namespace {

using Term = std::pair<long long, QString>;
using Terms = QList<Term>;

const QString kX = QStringLiteral("x");
const QString kY = QStringLiteral("y");
// An empty name marks a constant term, which terms prints with its digits even when the value is
// 1.
const QString kConstant;
const QString kEquals = QStringLiteral(" = ");
// The minus sign U+2212, not a hyphen, is used in every printed negative.
const QChar kMinusSign(0x2212);

QString num(long long v)
{
    return QString::number(v);
}

// A linear expression as text: 3x − 5, −x + 4, 2x + y, "0" when every coefficient is 0.
QString terms(const Terms &list)
{
    QString text;
    for (const auto &[coefficient, name] : list) {
        if (coefficient == 0)
            continue;
        const long long magnitude = coefficient < 0 ? -coefficient : coefficient;
        // A coefficient of ±1 on a variable prints no digit (x, −x); on a constant it prints the
        // 1.
        const QString magnitudeText = (magnitude == 1 && !name.isEmpty()) ? QString() : num(magnitude);
        QString separator;
        // Example: {{−3,x},{5,constant}} gives "−3x" then " + 5", so "−3x + 5"; {{2,x},{−1,y}}
        // gives "2x − y".
        if (text.isEmpty())
            separator = coefficient < 0 ? QString(kMinusSign) : QString();
        else
            separator = coefficient < 0 ? QStringLiteral(" ") + kMinusSign + QStringLiteral(" ") : QStringLiteral(" + ");
        text += separator + magnitudeText + name;
    }
    return text.isEmpty() ? QStringLiteral("0") : text;
}

QString equation(const Terms &left, const Terms &right)
{
    return terms(left) + kEquals + terms(right);
}

// Gives a quotient only when d divides n exactly, so a trap that would be a fraction is dropped
// instead of offered.
std::optional<long long> whole(long long n, long long d)
{
    if (d == 0 || n % d != 0)
        return std::nullopt;
    return n / d;
}

AlgebraQuestion x(const QString &text, long long answer, const QList<std::optional<long long>> &traps)
{
    AlgebraQuestion question;
    question.text = text;
    question.answer = static_cast<double>(answer);
    for (const auto &trap : traps)
        if (trap)
            question.traps << static_cast<double>(*trap);
    question.variable = kX;
    return question;
}

class Algebra : public StretchRandom {
public:
    using StretchRandom::StretchRandom;

    AlgebraQuestion question(PlayerLevel level, QuestionTier tier)
    {
        // Master's easy tier already uses negative numbers, and its hard tier is a two-variable
        // system.
        if (level == PlayerLevel::master) {
            switch (tier) {
            case QuestionTier::easy: return signedTwoStep();
            case QuestionTier::medium: return elimination();
            case QuestionTier::hard: return system();
            }
        }
        switch (tier) {
        case QuestionTier::easy: return coin() ? times() : twoStep();
        case QuestionTier::medium: return coin() ? brackets() : bothSides();
        case QuestionTier::hard: break;
        }
        // Every hard tier below master lands here.
        return substitution();
    }

private:
    AlgebraQuestion times()
    {
        const long long a = n(2, 10);
        const long long v = n(2, 10);
        // Trap example: 4x = 12 (v = 3) offers 8, the result of subtracting a instead of dividing
        // by it.
        return x(num(a) + QStringLiteral("x = ") + num(a * v), v, {a * v - a});
    }

    AlgebraQuestion twoStep()
    {
        const long long a = n(2, 9);
        const long long v = n(1, 15);
        const long long c = signedN(1, 20);
        const long long r = a * v + c;
        // Example: a = 3, v = 4, c = −5 gives "3x − 5 = 7". The traps are (7 − 5)/3, which is not
        // whole and so is dropped, and 7 + 5 = 12.
        return x(equation({{a, kX}, {c, kConstant}}, {{r, kConstant}}), v, {whole(r + c, a), r - c});
    }

    AlgebraQuestion brackets()
    {
        const long long a = n(2, 9);
        const long long v = n(1, 15);
        const long long c = n(1, 10);
        // d is built from the answer, so the equation always has a whole solution.
        const long long d = a * (v + c);
        const QString text = num(a) + QStringLiteral("(x + ") + num(c) + QStringLiteral(") = ") + num(d);
        // Forgot to subtract c (x + c); added c instead of subtracting it (x + 2c); did not multiply c by a.
        return x(text, v, {d / a, c + d / a, whole(d - c, a)});
    }

    AlgebraQuestion bothSides()
    {
        const long long a = n(1, 5);
        const long long b = n(1, 5);
        const long long v = n(1, 15);
        const long long d = n(1, 20);
        // (a+b)x + d = ax + d + bv reduces to bx = bv, so x = v.
        return x(equation({{a + b, kX}, {d, kConstant}}, {{a, kX}, {d + b * v, kConstant}}), v,
                 {whole(b * v, 2 * a + b), whole(b * v + 2 * d, b)});
    }

    AlgebraQuestion signedTwoStep()
    {
        const long long a = signedN(2, 9);
        const long long v = signedN(1, 12);
        const long long c = signedN(1, 20);
        const long long r = a * v + c;
        return x(equation({{a, kX}, {c, kConstant}}, {{r, kConstant}}), v, {-v, whole(r + c, a), whole(r - c, -a)});
    }

    AlgebraQuestion substitution()
    {
        const long long vx = n(1, 12);
        QString first;
        long long vy = 0;
        if (coin()) {
            const long long k = n(2, 5);
            first = QStringLiteral("y = ") + num(k) + QStringLiteral("x");
            vy = k * vx;
        } else {
            const long long k = n(1, 15);
            first = QStringLiteral("y = x + ") + num(k);
            vy = vx + k;
        }
        return pair({first, QStringLiteral("x + y = ") + num(vx + vy)}, vx, vy);
    }

    AlgebraQuestion elimination()
    {
        const long long vx = n(2, 20);
        // vy runs from 1 to vx − 1, so x > y > 0 and x − y stays positive.
        const long long vy = n(1, static_cast<int>(vx) - 1);
        return pair({QStringLiteral("x + y = ") + num(vx + vy),
                     QStringLiteral("x ") + kMinusSign + QStringLiteral(" y = ") + num(vx - vy)},
                    vx, vy);
    }

    long long signedCoefficient()
    {
        const long long sign = coin() ? 1 : -1;
        // Never zero: a magnitude from 1 to 6 with a random sign.
        return sign * n(1, 6);
    }

    AlgebraQuestion system()
    {
        const long long vx = signedN(1, 10);
        const long long vy = signedN(1, 10);
        long long p1 = 0, q1 = 0, p2 = 0, q2 = 0;
        do {
            p1 = signedCoefficient();
            q1 = signedCoefficient();
            p2 = signedCoefficient();
            q2 = signedCoefficient();
        } while (p1 * q2 == q1 * p2);
        const auto line = [&](long long p, long long q) {
            return equation({{p, kX}, {q, kY}}, {{p * vx + q * vy, kConstant}});
        };
        return pair({line(p1, q1), line(p2, q2)}, vx, vy);
    }

    AlgebraQuestion pair(const QStringList &lines, long long vx, long long vy)
    {
        AlgebraQuestion question;
        question.text = lines.join(QLatin1Char('\n'));
        // The coin picks which unknown is asked. The traps are the other unknown, the sign-flipped
        // answer and the sum of both.
        if (coin()) {
            question.answer = static_cast<double>(vx);
            question.traps = {static_cast<double>(vy), static_cast<double>(-vx), static_cast<double>(vx + vy)};
            question.variable = kX;
        } else {
            question.answer = static_cast<double>(vy);
            question.traps = {static_cast<double>(vx), static_cast<double>(-vy), static_cast<double>(vx + vy)};
            question.variable = kY;
        }
        return question;
    }
};

} // namespace

AlgebraQuestion algebraQuestion(PlayerLevel level, QuestionTier tier, RandomSource &random, double stretch)
{
    // Throws std::invalid_argument for these two levels instead of returning a question.
    if (level == PlayerLevel::novice || level == PlayerLevel::apprentice)
        throw std::invalid_argument("Invalid argument (level): no algebra below Challenger: "
                                    + playerLevelText(level).toStdString());
    // A temporary Algebra serves each call.
    return Algebra(random, stretch).question(level, tier);
}
