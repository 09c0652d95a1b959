#pragma once

#include <QString>

#include <functional>

class QWidget;

// The quit question of the maths games, in the application's modal slot (centred, closed by a tap outside):
// "Resume" only closes it, as do its X and a tap outside; "Forfeit" closes it and then runs `onConfirm`.
class MathsForfeitDialog {
public:
    static void show(QWidget *context, const QString &title, const QString &message, std::function<void()> onConfirm);
};
