/*
 * Declares the sign-up screen: a scaled widget built from a shared auth controller, a flag that
 * says whether Google sign-up is offered, and a callback that leads back to sign-in. The getters
 * expose the three fields, the primary button and the sign-in link; render and the helpers it
 * holds are private.
 */
#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>
#include <memory>

class AppTextField;
class AuthController;
class AuthFormFocus;
class AuthPrimaryButton;
class InputBlocker;
class TextEditingController;
class TextLinkButton;

// "/signup": e-mail, password and its confirmation, Google when configured, and the way back to "/login".
class SignupScreen : public ScaledWidget {
    Q_OBJECT
public:
    SignupScreen(std::shared_ptr<AuthController> controller, bool googleAvailable, std::function<void()> toLogin,
                 QWidget *parent = nullptr);

    AppTextField *emailField() const { return m_emailField; }
    AppTextField *passwordField() const { return m_passwordField; }
    AppTextField *confirmField() const { return m_confirmField; }
    AuthPrimaryButton *signUpButton() const { return m_signUp; }
    TextLinkButton *signInLink() const { return m_signIn; }
    void submit();

private:
    std::shared_ptr<AuthController> m_controller;
    std::function<void()> m_toLogin;
    TextEditingController *m_email;
    TextEditingController *m_password;
    TextEditingController *m_confirm;
    AppTextField *m_emailField;
    AppTextField *m_passwordField;
    AppTextField *m_confirmField;
    AuthPrimaryButton *m_signUp;
    TextLinkButton *m_signIn;
    // The InputBlocker and AuthFormFocus types that swallow the screen's input and steer its focus
    // around a submit.
    InputBlocker *m_blocker;
    AuthFormFocus *m_focus;
    void render();
};
