#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>
#include <optional>

class AppPressedContainer;
class AppTextField;
class AppText;
class TextEditingController;

// The content of the delete-account question: message, the password field when one is required, "Cancel"
// and "Delete". "Delete" hands the typed password over once (none when no password is required); the form
// keeps it nowhere else.
class DeleteAccountForm : public ScaledWidget {
    Q_OBJECT
public:
    DeleteAccountForm(bool passwordRequired, std::function<void()> onCancel,
                      std::function<void(std::optional<QString> password)> onDelete, QWidget *parent = nullptr);
    bool isPasswordRequired() const { return m_passwordRequired; }
    bool canDelete() const { return m_canDelete; }
    AppTextField *passwordField() const { return m_field; }
    AppPressedContainer *cancelButton() const { return m_cancel; }
    AppPressedContainer *deleteButton() const { return m_delete; }
    void pressDelete();

private:
    bool m_passwordRequired;
    bool m_canDelete = true;
    std::function<void(std::optional<QString>)> m_onDelete;
    TextEditingController *m_password = nullptr;
    AppTextField *m_field = nullptr;
    AppPressedContainer *m_cancel;
    AppPressedContainer *m_delete;
    AppText *m_deleteLabel = nullptr;
    void render();
};
