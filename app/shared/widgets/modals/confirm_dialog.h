#pragma once

#include "app/shared/widgets/modals/confirm_dialog_look.h"
#include "app/shared/widgets/modals/modal_container.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class AppPressedContainer;

// The yes-or-no card every question of the application uses: what `look` gives (badge, title, message) over a
// cancel button left of a confirm button. The buttons and the close button answer through `onResult`.
class ConfirmDialog : public ModalContainer {
    Q_OBJECT
public:
    ConfirmDialog(const ConfirmDialogLook &look, std::function<void(bool)> onResult, QWidget *parent = nullptr);
    AppPressedContainer *cancelButton() const { return m_cancel; }
    AppPressedContainer *confirmButton() const { return m_confirm; }

private:
    AppPressedContainer *m_cancel = nullptr;
    AppPressedContainer *m_confirm = nullptr;
};

// Opens the kit's question on the root navigator: true for the confirm button, false for the cancel button, the close
// button, a tap outside the card, Escape or a back request, none when the question went without an answer (its
// navigator or the routes under it were replaced).
QCoro::Task<std::optional<bool>> askConfirmDialog(QWidget *context, QString confirmLabel, QString cancelLabel, QString message,
                                                  QString title, ConfirmTone tone = ConfirmTone::danger);
// The same question in `look`, its card handed to `wrap` for a view that fills the root navigator undimmed (it draws
// what shows around the card, and lets taps beside the card through as taps outside it). Answers as above.
QCoro::Task<std::optional<bool>> askConfirmDialog(QWidget *context, ConfirmDialogLook look,
                                                  std::function<QWidget *(ConfirmDialog *card)> wrap);
// The same question where only a yes counts: true only for the confirm button, false for every other way out.
QCoro::Task<bool> showConfirmDialog(QWidget *context, QString confirmLabel, QString cancelLabel, QString message,
                                    QString title, ConfirmTone tone = ConfirmTone::danger);
