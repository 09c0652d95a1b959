#pragma once

#include <QColor>
#include <QString>

#include <functional>

// What a catalogue card's button shows and does; without an action the button is inert.
struct QuizV2CardAction {
    QString label;
    std::function<void()> action;
    QColor face;
    QColor edge;
    QColor text;

    bool enabled() const { return static_cast<bool>(action); }

    // White text on the given colours; without an action the disabled look with the same label.
    static QuizV2CardAction primary(const QString &label, std::function<void()> action, const QColor &face, const QColor &edge);
    // "Leaderboard" on the light secondary colours.
    static QuizV2CardAction secondary(std::function<void()> action);
    static QuizV2CardAction disabled(const QString &label);
};
