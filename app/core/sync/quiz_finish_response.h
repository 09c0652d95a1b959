#pragma once

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

// The backend's reply to finishing a weekly quiz attempt: the scores, the rank and the revealed answers.
struct QuizFinishResponse {
    qint64 totalScore = 0;
    qint64 rank = 0;
    qint64 correctAnswers = 0;
    qint64 baseScore = 0;
    qint64 speedBonus = 0;
    QJsonArray revealedCorrect;

    bool operator==(const QuizFinishResponse &) const = default;

    // The five scores are required (any number, truncated); "revealedCorrect" defaults to the empty list.
    // Throws JsonTypeException otherwise.
    static QuizFinishResponse fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    QString toString() const;
};

QDebug operator<<(QDebug debug, const QuizFinishResponse &response);
