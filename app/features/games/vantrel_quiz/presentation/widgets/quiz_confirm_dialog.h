#pragma once

#include <QColor>
#include <QMarginsF>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// One of the question's two buttons.
struct QuizConfirmDialogButton {
    QString label;
    QColor text;
    QColor face;
    std::optional<QColor> edge;
};

// What a quiz question shows: a round badge with an icon, the title, the message and two buttons side by side.
struct QuizConfirmDialogContent {
    QString objectName;
    // Each button's object name is this followed by its label.
    QString buttonNamePrefix;
    QString icon;
    QColor accent;
    double badgeSize = 64;
    double badgeOpacity = 0.10;
    double iconSize = 32;
    QString title;
    int titleWeight = 700;
    QString message;
    QColor messageColor;
    double buttonSpacing = 12;
    QMarginsF buttonPadding;
    QuizConfirmDialogButton cancel;
    QuizConfirmDialogButton confirm;
};

// Shows the question in the application's modal slot and returns its card (owned by the slot). The cancel
// button, the close button and the backdrop only close; the confirm button closes, then runs `onConfirm`.
QWidget *showQuizConfirmDialog(QWidget *context, const QuizConfirmDialogContent &content, std::function<void()> onConfirm);
