#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// One multiple-choice maths problem: made by the local generators, or sent by the server in a race.
struct MathProblem {
    // "gen_..." or "band_..." from the local generators; the server's own otherwise.
    QString id;
    // Ends in " = ?"; an algebra problem puts its equation line(s) and the asked variable on separate lines.
    QString text;
    // In display order; the same options in another order make a different problem.
    QStringList options;
    // Compared as text with the chosen option.
    QString correctAnswer;
    // Opened one at a time, at most three.
    QStringList hints;
    int difficultyStep = 1;

    struct Changes {
        std::optional<QString> id{};
        std::optional<QString> text{};
        std::optional<QStringList> options{};
        std::optional<QString> correctAnswer{};
        std::optional<QStringList> hints{};
        std::optional<int> difficultyStep{};
    };
    MathProblem copyWith(const Changes &changes) const;

    QString toText() const;

    bool operator==(const MathProblem &) const = default;
};

size_t qHash(const MathProblem &problem, size_t seed = 0);

// Every key is written; a QJsonObject keeps its keys sorted, and no reader depends on their order.
QJsonObject toJson(const MathProblem &problem);

// Reads a problem as the server sends it. A missing "id" or "options" (or both "text" and "expression"),
// or a value of the wrong type, throws FormatException naming the key.
MathProblem mathProblemFromJson(const QJsonObject &json);
