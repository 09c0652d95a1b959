#pragma once

#include "app/shared/widgets/modals/confirm_dialog_look.h"

#include <QString>

#include <functional>

class ConfirmDialog;
class QWidget;

// A yes-or-no question in the application's modal slot (centred, closed by a tap outside).
struct ConfirmQuestion {
    QString title;
    QString message;
    QString cancelLabel;
    QString confirmLabel;
    std::function<void()> onConfirm; // after the question has closed
    // "Cancel", a tap on the backdrop or the question being taken away: run once, whichever comes first.
    std::function<void()> onCancel;
};

// Shows `question` in the kit's standard look over `context`; returns the card (owned by the modal slot).
ConfirmDialog *showConfirmQuestion(QWidget *context, ConfirmQuestion question);
// The same with a look of the caller's: `onConfirm` runs after the question has closed, `onCancel` once for
// every other way out.
ConfirmDialog *showConfirmQuestion(QWidget *context, const ConfirmDialogLook &look, std::function<void()> onConfirm,
                                   std::function<void()> onCancel = {});
