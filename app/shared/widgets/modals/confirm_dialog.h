#pragma once

#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/modals/modal_container.h"

#include <qcoro/qcorotask.h>

#include <functional>

class AppPressedContainer;

// The yes-or-no card: title, message, and a grey cancel button left of a red confirm button.
class ConfirmDialog : public ModalContainer {
    Q_OBJECT
public:
    ConfirmDialog(const QString &title, const QString &message, const QString &cancelLabel, const QString &confirmLabel,
                  std::function<void(bool)> onResult, QWidget *parent = nullptr);
    AppPressedContainer *cancelButton() const { return m_cancel; }
    AppPressedContainer *confirmButton() const { return m_confirm; }

    // One button of the two-button questions (also used by ExitDialog).
    static AppPressedContainer *questionButton(const QString &label, bool isConfirm, double radius, double depth,
                                               double verticalSpace, AppTextVariant variant, std::function<void()> onTap);

private:
    AppPressedContainer *m_cancel = nullptr;
    AppPressedContainer *m_confirm = nullptr;
};

// Opens the question on the root navigator; true only for the confirm button, false for every other way out.
QCoro::Task<bool> showConfirmDialog(QWidget *context, QString confirmLabel, QString cancelLabel, QString message,
                                    QString title);
