#pragma once

#include <functional>

class QWidget;

// "Quit the Quiz?": Stay (or the close button, or the backdrop) only closes; Quit closes and runs `onQuit`.
class QuizQuitDialog {
public:
    static void show(QWidget *context, std::function<void()> onQuit);
};
