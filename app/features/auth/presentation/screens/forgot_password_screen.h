#pragma once

#include "app/core/utils/failure.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <qcoro/qcorotask.h>

#include <functional>

class AppTextField;
class AuthFormFocus;
class AuthPrimaryButton;
class TextEditingController;
class TextLinkButton;

// "/forgot-password": sends the reset mail to the address typed, then goes back (or to "/login").
class ForgotPasswordScreen : public ScaledWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<QCoro::Task<VoidResult>(QString email)> sendResetEmail;
        // Back to the previous screen; false when there is none.
        std::function<bool()> back;
        std::function<void()> toLogin;
    };
    explicit ForgotPasswordScreen(Actions actions, QWidget *parent = nullptr);

    AppTextField *emailField() const { return m_field; }
    AuthPrimaryButton *sendButton() const { return m_send; }
    bool isSending() const { return m_sending; }
    void send();

private:
    Actions m_actions;
    TextEditingController *m_email;
    AppTextField *m_field;
    AuthPrimaryButton *m_send;
    TextLinkButton *m_signIn;
    bool m_valid = false;
    bool m_sending = false;
    AuthFormFocus *m_focus;
    void render();
};
