#include "app/features/games/maths_challenge/domain/models/math_problem.h"

#include "app/core/exceptions/app_exception.h"
#include "app/features/games/maths_challenge/domain/models/record_text.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace {

[[noreturn]] void typeError(const QString &key, const QString &expected)
{
    throw FormatException(QStringLiteral("MathProblem: \"%1\" is not %2").arg(key, expected));
}

[[noreturn]] void missing(const QString &key)
{
    throw FormatException(QStringLiteral("MathProblem: \"%1\" is missing").arg(key));
}

bool isAbsent(const QJsonValue &value) { return value.isUndefined() || value.isNull(); }

QString readString(const QJsonValue &value, const QString &key)
{
    if (!value.isString())
        typeError(key, QStringLiteral("a string"));
    return value.toString();
}

QStringList readStringList(const QJsonValue &value, const QString &key)
{
    if (!value.isArray())
        typeError(key, QStringLiteral("an array of strings"));
    QStringList out;
    for (const auto &element : value.toArray()) {
        if (!element.isString())
            typeError(key, QStringLiteral("an array of strings"));
        out.append(element.toString());
    }
    return out;
}

int readStep(const QJsonValue &value)
{
    if (!value.isDouble())
        typeError(QStringLiteral("difficultyStep"), QStringLiteral("a number"));
    const double truncated = std::trunc(value.toDouble());
    if (!(truncated >= std::numeric_limits<int>::min() && truncated <= std::numeric_limits<int>::max()))
        typeError(QStringLiteral("difficultyStep"), QStringLiteral("a number in range"));
    return static_cast<int>(truncated);
}

} // namespace

MathProblem MathProblem::copyWith(const Changes &changes) const
{
    return MathProblem{changes.id.value_or(id),
                       changes.text.value_or(text),
                       changes.options.value_or(options),
                       changes.correctAnswer.value_or(correctAnswer),
                       changes.hints.value_or(hints),
                       changes.difficultyStep.value_or(difficultyStep)};
}

QString MathProblem::toText() const
{
    using namespace record_text;
    return record(QStringLiteral("MathProblem"),
                  {QStringLiteral("id: ") + id, QStringLiteral("text: ") + text,
                   QStringLiteral("options: ") + list(options), QStringLiteral("correctAnswer: ") + correctAnswer,
                   QStringLiteral("hints: ") + list(hints),
                   QStringLiteral("difficultyStep: ") + QString::number(difficultyStep)});
}

size_t qHash(const MathProblem &problem, size_t seed)
{
    return qHashMulti(seed, problem.id, problem.text, problem.options, problem.correctAnswer, problem.hints,
                      problem.difficultyStep);
}

QJsonObject toJson(const MathProblem &problem)
{
    return QJsonObject{{QStringLiteral("id"), problem.id},
                       {QStringLiteral("text"), problem.text},
                       {QStringLiteral("options"), QJsonArray::fromStringList(problem.options)},
                       {QStringLiteral("correctAnswer"), problem.correctAnswer},
                       {QStringLiteral("hints"), QJsonArray::fromStringList(problem.hints)},
                       {QStringLiteral("difficultyStep"), problem.difficultyStep}};
}

MathProblem mathProblemFromJson(const QJsonObject &json)
{
    MathProblem problem;

    const auto id = json.value(QStringLiteral("id"));
    if (isAbsent(id))
        missing(QStringLiteral("id"));
    problem.id = readString(id, QStringLiteral("id"));

    const auto text = json.value(QStringLiteral("text"));
    const auto expression = json.value(QStringLiteral("expression"));
    if (!isAbsent(text))
        problem.text = readString(text, QStringLiteral("text"));
    else if (!isAbsent(expression))
        problem.text = readString(expression, QStringLiteral("expression"));
    else
        missing(QStringLiteral("text"));

    const auto options = json.value(QStringLiteral("options"));
    if (isAbsent(options))
        missing(QStringLiteral("options"));
    problem.options = readStringList(options, QStringLiteral("options"));

    const auto correct = json.value(QStringLiteral("correctAnswer"));
    problem.correctAnswer = isAbsent(correct) ? QString() : readString(correct, QStringLiteral("correctAnswer"));

    const auto hints = json.value(QStringLiteral("hints"));
    problem.hints = isAbsent(hints) ? QStringList{QStringLiteral("Think about it"), QStringLiteral("Take your time"),
                                                  QStringLiteral("Try again")}
                                    : readStringList(hints, QStringLiteral("hints"));

    const auto step = json.value(QStringLiteral("difficultyStep"));
    problem.difficultyStep = isAbsent(step) ? 1 : readStep(step);
    return problem;
}
