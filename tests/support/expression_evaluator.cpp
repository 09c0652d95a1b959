/*
 * Evaluates a question text to a number by recursive descent, using one Parser per call with x and
 * y supplied as values. The levels nest from loosest to tightest. expression handles sums and
 * differences; term handles products, quotients, "of" and juxtaposition; unary handles signs and
 * roots; postfix handles squares, percent and a letter written right after a number; primary
 * handles brackets, letters and numbers. Every failure throws, and evaluate turns any exception
 * into an empty result. sides splits an equation and evaluates each half the same way.
 */
#include "tests/support/expression_evaluator.h"

#include <QStringList>

#include <cmath>
#include <stdexcept>

namespace {

class Parser {
public:
    Parser(const QString &text, double x, double y) : m_text(text), m_x(x), m_y(y) {}

    // The whole text must be consumed. For "2 3", reading stops after 2 at the blank, the position
    // is left short of the end, and the call throws.
    double parseAll()
    {
        const double value = expression();
        skipBlanks();
        if (m_pos != m_text.size())
            throw std::runtime_error("trailing text");
        return value;
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char(' '))
            ++m_pos;
    }
    bool peek(QChar c)
    {
        skipBlanks();
        return m_pos < m_text.size() && m_text[m_pos] == c;
    }
    bool accept(QChar c)
    {
        if (!peek(c))
            return false;
        ++m_pos;
        return true;
    }
    bool acceptWord(const QString &word)
    {
        skipBlanks();
        if (m_text.mid(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        return true;
    }
    static bool isMinus(QChar c) { return c == QLatin1Char('-') || c == QChar(0x2212); }

    // A minus between operands subtracts, while a minus where an operand is expected reaches unary
    // as a sign, so "2 - -3" gives 2 - (-3) = 5.
    double expression()
    {
        double value = term();
        for (;;) {
            skipBlanks();
            if (m_pos >= m_text.size())
                return value;
            const QChar c = m_text[m_pos];
            if (c == QLatin1Char('+')) {
                ++m_pos;
                value += term();
            } else if (isMinus(c)) {
                ++m_pos;
                value -= term();
            } else {
                return value;
            }
        }
    }

    double term()
    {
        double value = unary();
        for (;;) {
            skipBlanks();
            if (m_pos >= m_text.size())
                return value;
            const QChar c = m_text[m_pos];
            if (c == QChar(0x00D7)) {
                ++m_pos;
                value *= unary();
            } else if (c == QChar(0x00F7)) {
                ++m_pos;
                const double divisor = unary();
                // A zero divisor throws, so evaluate yields nothing instead of an infinity.
                if (divisor == 0)
                    throw std::runtime_error("division by zero");
                value /= divisor;
            } else if (acceptWord(QStringLiteral("of"))) {
                value *= unary();
            } else if (c == QLatin1Char('(') || c == QLatin1Char('x') || c == QLatin1Char('y')) {
                value *= postfix(); // juxtaposition: 3x, 4(x + 2)
            } else {
                return value;
            }
        }
    }

    // The sign is applied after the postfix operators bind, so "-3²" reads as -(3²) = -9. A root
    // covers one unary operand, so "√9 + 1" gives 4.
    double unary()
    {
        skipBlanks();
        if (m_pos < m_text.size() && isMinus(m_text[m_pos])) {
            ++m_pos;
            return -unary();
        }
        if (accept(QChar(0x221A)))
            return std::sqrt(unary());
        return postfix();
    }

    // Blanks are not skipped here, so these operators bind only when written directly after the
    // operand.
    double postfix()
    {
        double value = primary();
        for (;;) {
            if (m_pos < m_text.size() && m_text[m_pos] == QChar(0x00B2)) {
                ++m_pos;
                value *= value;
            } else if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('%')) {
                ++m_pos;
                value /= 100.0;
            } else if (m_pos < m_text.size() && (m_text[m_pos] == QLatin1Char('x') || m_text[m_pos] == QLatin1Char('y'))) {
                value *= primary(); // 3x directly
            } else {
                return value;
            }
        }
    }

    // A number is a run of digits and dots converted as a whole, so "1.2.3" fails conversion. An
    // empty or exhausted text throws.
    double primary()
    {
        skipBlanks();
        if (accept(QLatin1Char('('))) {
            const double value = expression();
            if (!accept(QLatin1Char(')')))
                throw std::runtime_error("missing )");
            return value;
        }
        if (m_pos >= m_text.size())
            throw std::runtime_error("unexpected end");
        const QChar c = m_text[m_pos];
        if (c == QLatin1Char('x')) {
            ++m_pos;
            return m_x;
        }
        if (c == QLatin1Char('y')) {
            ++m_pos;
            return m_y;
        }
        const auto start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == QLatin1Char('.')))
            ++m_pos;
        if (start == m_pos)
            throw std::runtime_error("number expected");
        bool ok = false;
        const double value = m_text.mid(start, m_pos - start).toDouble(&ok);
        if (!ok)
            throw std::runtime_error("bad number");
        return value;
    }

    QString m_text;
    qsizetype m_pos = 0;
    double m_x;
    double m_y;
};

} // namespace

std::optional<double> ExpressionEvaluator::evaluate(const QString &text, double x, double y)
{
    try {
        return Parser(text, x, y).parseAll();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// The separator is " = " including its spaces. "x=3" stays one part and yields nothing, as does a
// text with two separators.
std::optional<std::pair<double, double>> ExpressionEvaluator::sides(const QString &equation, double x, double y)
{
    const QStringList parts = equation.split(QStringLiteral(" = "));
    if (parts.size() != 2)
        return std::nullopt;
    const auto left = evaluate(parts[0], x, y);
    const auto right = evaluate(parts[1], x, y);
    if (!left || !right)
        return std::nullopt;
    return std::make_pair(*left, *right);
}
