#pragma once

#include <functional>

class QWidget;

// "Submit Quiz?": "Keep Reviewing" closes the modal, "Submit Now" closes it and runs the confirm action.
class QuizV2SubmitDialog {
public:
    // Shows the dialog in the application's modal slot and returns its card (owned by the slot).
    static QWidget *show(QWidget *context, std::function<void()> onConfirm);
};
