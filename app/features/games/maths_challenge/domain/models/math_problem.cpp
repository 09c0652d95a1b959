/*
 * Value helpers for MathProblem, plus its reader for the JSON the server sends. copyWith, toText,
 * qHash and toJson each handle all six fields. The reader also takes "expression" in place of
 * "text" and fills defaults for the optional keys, but toJson always writes "text".
 */
#include "app/features/games/maths_challenge/domain/models/math_problem.h"

#include "app/core/utils/json_fields.h"
#include "app/features/games/maths_challenge/domain/models/record_text.h"

#include <QJsonArray>

MathProblem MathProblem::copyWith(const Changes &changes) const
{
    // The options and hints lists are replaced whole, never merged.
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
    // Hashes every field; the string lists hash element by element in order, so two problems whose
    // options differ only in order hash like the unequal values they are.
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

// Every failure to read a problem is a FormatException led by "MathProblem: " that names the field.
MathProblem mathProblemFromJson(const QJsonObject &json)
{
    return json_fields::asFormatFailure(QStringLiteral("MathProblem"), [&json] {
        MathProblem problem;
        problem.id = json_fields::requiredText(json, QStringLiteral("id"));
        // "expression" is read only when "text" is absent. When both are missing, the failure
        // names "text".
        std::optional<QString> text = json_fields::optionalText(json, QStringLiteral("text"));
        if (!text)
            text = json_fields::optionalText(json, QStringLiteral("expression"));
        problem.text = json_fields::required(text, QStringLiteral("text"));
        problem.options =
            json_fields::required(json_fields::optionalTextList(json, QStringLiteral("options")), QStringLiteral("options"));
        // A missing correctAnswer becomes an empty string, which matches no option unless an
        // option is itself empty.
        problem.correctAnswer = json_fields::text(json, QStringLiteral("correctAnswer"), QString());
        // Without hints the problem gets three fixed generic ones, so a server problem always has
        // hints to open.
        problem.hints = json_fields::optionalTextList(json, QStringLiteral("hints"))
                            .value_or(QStringList{QStringLiteral("Think about it"), QStringLiteral("Take your time"),
                                                  QStringLiteral("Try again")});
        // A missing difficultyStep reads as 1, the struct's default.
        problem.difficultyStep = json_fields::truncatedInt(json, QStringLiteral("difficultyStep"), 1);
        return problem;
    });
}
