#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>
#include <memory>

class AppTextField;
class AuthController;
class AuthFormFocus;
class AuthPrimaryButton;
class PromptLinkRow;
class SocialAuthButton;
class TextEditingController;
class TextLinkButton;

// The Personal tab: Google sign-in when configured, e-mail and password, "Forgot Password?", "Sign In" and
// the way to the sign-up screen. Each failure of the sign-in shows once in an error snack bar.
class PersonalLoginView : public ScaledWidget {
    Q_OBJECT
public:
    struct Navigation {
        std::function<void()> toSignUp;
        std::function<void()> toForgotPassword;
    };
    PersonalLoginView(std::shared_ptr<AuthController> controller, bool googleAvailable, Navigation navigation,
                      QWidget *parent = nullptr);

    AppTextField *emailField() const { return m_emailField; }
    AppTextField *passwordField() const { return m_passwordField; }
    AuthPrimaryButton *signInButton() const { return m_signIn; }
    SocialAuthButton *googleButton() const { return m_google; }
    TextLinkButton *forgotButton() const { return m_forgot; }
    PromptLinkRow *signUpRow() const { return m_signUp; }
    bool isValid() const { return m_valid; }
    void submit();

private:
    std::shared_ptr<AuthController> m_controller;
    Navigation m_navigation;
    TextEditingController *m_email;
    TextEditingController *m_password;
    SocialAuthButton *m_google = nullptr;
    AppTextField *m_emailField;
    AppTextField *m_passwordField;
    TextLinkButton *m_forgot;
    AuthPrimaryButton *m_signIn;
    PromptLinkRow *m_signUp;
    bool m_valid = false;
    AuthFormFocus *m_focus;
    void render();
};
