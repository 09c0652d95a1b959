/*
 * Serves test-queued draws in order for ScriptedRandom and passes draws through for
 * RecordingRandom, both logging each call as a label such as "int(11)", "double" or "bool". The i,
 * d, b and script methods fill a queue. Each next* call goes through take, which pops the front
 * draw and accepts it only when its label equals the call's label, so the kind and the integer
 * bound must both match. Checks report through gtest and do not stop the test.
 */
#include "tests/support/scripted_random.h"

#include <gtest/gtest.h>

namespace {

// The one label for integer draws, used on both the expected and the actual side, so nextInt(11)
// matches only a draw queued with bound 11.
QString describe(std::int64_t bound)
{
    return QStringLiteral("int(%1)").arg(bound);
}

} // namespace

ScriptedRandom &ScriptedRandom::i(std::int64_t bound, std::int64_t value)
{
    // A value out of range is reported but still queued.
    EXPECT_TRUE(bound >= 1 && value >= 0 && value < bound)
        << "ScriptedRandom: queued value " << value << " outside 0.." << bound - 1;
    m_queue.push_back({Kind::integer, bound, value, 0, false});
    return *this;
}

ScriptedRandom &ScriptedRandom::d(double value)
{
    EXPECT_TRUE(value >= 0 && value < 1) << "ScriptedRandom: queued double " << value << " outside [0, 1)";
    m_queue.push_back({Kind::real, 0, 0, value, false});
    return *this;
}

ScriptedRandom &ScriptedRandom::b(bool value)
{
    m_queue.push_back({Kind::boolean, 0, 0, 0, value});
    return *this;
}

ScriptedRandom &ScriptedRandom::script(const QString &draws)
{
    const auto tokens = draws.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        bool ok = true;
        if (token == QLatin1String("t")) {
            b(true);
        } else if (token == QLatin1String("f")) {
            b(false);
        } else if (token.startsWith(QLatin1Char('d'))) {
            d(token.mid(1).toDouble(&ok));
        } else {
            const auto parts = token.split(QLatin1Char(':'));
            bool boundOk = false;
            bool valueOk = false;
            // A token like "11:4" splits into bound 11 and value 4; any other number of parts
            // queues nothing and leaves ok false.
            if (parts.size() == 2)
                i(parts[0].toLongLong(&boundOk), parts[1].toLongLong(&valueOk));
            ok = boundOk && valueOk;
        }
        EXPECT_TRUE(ok) << "ScriptedRandom: malformed draw " << token.toStdString();
    }
    return *this;
}

ScriptedRandom::Draw ScriptedRandom::take(Kind kind, std::int64_t bound, const QString &call)
{
    // Draws are numbered from 0 in messages, and the call is logged before any check, so calls()
    // also lists a failing draw.
    const auto index = m_calls.size();
    m_calls << call;
    if (m_queue.empty()) {
        ADD_FAILURE() << "ScriptedRandom: draw #" << index << " " << call.toStdString() << " after the script ended";
        return {kind, bound, 0, 0, false};
    }
    const Draw next = m_queue.front();
    m_queue.pop_front();
    const QString expected = next.kind == Kind::integer ? describe(next.bound)
        : next.kind == Kind::real                       ? QStringLiteral("double")
                                                        : QStringLiteral("bool");
    // A mismatch still uses up the queued draw and returns zeros: with 11:4 queued, nextInt(10)
    // compares "int(10)" with "int(11)", fails and gets 0.
    if (expected != call) {
        ADD_FAILURE() << "ScriptedRandom: draw #" << index << " was " << call.toStdString() << ", script expected "
                      << expected.toStdString();
        return {kind, bound, 0, 0, false};
    }
    return next;
}

std::int64_t ScriptedRandom::nextInt(std::int64_t bound)
{
    return take(Kind::integer, bound, describe(bound)).intValue;
}

double ScriptedRandom::nextDouble()
{
    return take(Kind::real, 0, QStringLiteral("double")).realValue;
}

bool ScriptedRandom::nextBool()
{
    return take(Kind::boolean, 0, QStringLiteral("bool")).boolValue;
}

std::int64_t RecordingRandom::nextInt(std::int64_t bound)
{
    // Logged before forwarding, in ScriptedRandom's labels, so the two call lists compare
    // directly.
    m_calls << describe(bound);
    return m_inner.nextInt(bound);
}

double RecordingRandom::nextDouble()
{
    m_calls << QStringLiteral("double");
    return m_inner.nextDouble();
}

bool RecordingRandom::nextBool()
{
    m_calls << QStringLiteral("bool");
    return m_inner.nextBool();
}
