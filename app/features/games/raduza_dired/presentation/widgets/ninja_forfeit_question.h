#pragma once

#include <QString>

#include <functional>

class ConfirmDialog;
class QWidget;

// The forfeit question of the Raduza Dired games, in the application's modal slot over `screen`: "Quit" closes
// it and runs `onQuit`; "Cancel", a tap on the backdrop or the question being taken away run `onStay`, once.
// Returns the card (owned by the modal slot).
ConfirmDialog *showNinjaForfeitQuestion(QWidget *screen, const QString &title, const QString &message,
                                        std::function<void()> onQuit, std::function<void()> onStay);
