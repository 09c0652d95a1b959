/*
 * The account-creation form inside an AuthPage: a header, an optional Google button and divider,
 * then e-mail, password and confirmation fields. Below them come Sign Up and the link back to
 * sign-in. Edits to any of the three fields and each controller state change re-run render(),
 * which decides whether Sign Up and the Sign In link have actions. The controller's busy state
 * also drives the input blocker. submit() releases focus, checks the passwords once more and
 * starts signUpWithEmail without awaiting it.
 */
#include "app/features/auth/presentation/screens/signup_screen.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/validators.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/auth/presentation/widgets/auth_form_fields.h"
#include "app/features/auth/presentation/widgets/auth_error_snack.h"
#include "app/features/auth/presentation/widgets/auth_form_focus.h"
#include "app/features/auth/presentation/widgets/auth_page.h"
#include "app/features/auth/presentation/widgets/auth_primary_button.h"
#include "app/features/auth/presentation/widgets/enter_key_chain.h"
#include "app/features/auth/presentation/widgets/input_blocker.h"
#include "app/shared/widgets/buttons/prompt_link_row.h"
#include "app/shared/widgets/buttons/text_link_button.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/forms/auth_divider.h"
#include "app/shared/widgets/forms/social_auth_button.h"
#include "app/shared/widgets/forms/text_editing_controller.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/modals/context_extensions.h"

#include <QPointer>


// The Sign In link starts with no action; render() gives it m_toLogin once the controller is not
// busy. The confirmation field is built with the password controller as well, so it can check
// against the password.
SignupScreen::SignupScreen(std::shared_ptr<AuthController> controller, bool googleAvailable, std::function<void()> toLogin,
                           QWidget *parent)
    : ScaledWidget(parent), m_controller(std::move(controller)), m_toLogin(std::move(toLogin)),
      m_email(new TextEditingController(QString(), this)), m_password(new TextEditingController(QString(), this)),
      m_confirm(new TextEditingController(QString(), this)), m_emailField(auth_form_fields::email(m_email)),
      m_passwordField(auth_form_fields::password(m_password)),
      m_confirmField(auth_form_fields::confirmation(m_confirm, m_password)),
      m_signUp(new AuthPrimaryButton(QStringLiteral("Sign Up"))),
      m_signIn(new TextLinkButton(QStringLiteral("Sign In"), {})), m_blocker(new InputBlocker(this)),
      m_focus(new AuthFormFocus(this, [this]() -> QWidget * { return m_emailField->editor(); }))
{
    auto *page = new AuthPage;
    DesignBox *column = page->column();
    column->addWidget(new AuthHeader(QStringLiteral("Create Account"),
                                     QStringLiteral("Join us today and start your journey\nwith a free account.")));
    if (googleAvailable) {
        // As on the sign-in form, the Google tap goes through a QPointer and does nothing once the
        // screen is gone.
        QPointer<SignupScreen> self(this);
        column->addWidget(new SocialAuthButton(QStringLiteral("Sign up with Google"), QStringLiteral("assets/icons/google.png"), [self]() {
            if (!self)
                return;
            // Focus is released before the Google sign-in starts, as submit() does before the
            // e-mail sign-up.
            self->m_focus->releaseForSubmit();
            QCoro::Task<void> signingIn = self->m_controller->signInWithGoogle();
            spawnGuarded(std::move(signingIn));
        }));
        column->addDesignSpacing(16);
        column->addWidget(new AuthDivider);
        column->addDesignSpacing(16);
    }
    column->addWidget(auth_form_fields::labelled(QStringLiteral("Email Address"), m_emailField));
    column->addDesignSpacing(16);
    column->addWidget(auth_form_fields::labelled(QStringLiteral("Password"), m_passwordField));
    column->addDesignSpacing(16);
    column->addWidget(auth_form_fields::labelled(QStringLiteral("Confirm Password"), m_confirmField));
    column->addDesignSpacing(24);
    column->addWidget(m_signUp);
    page->addBottomGap();
    column->addDesignSpacing(24);
    column->addWidget(new PromptLinkRow(QStringLiteral("Already have an account?"), m_signIn));
    auto *box = new DesignBox(QBoxLayout::TopToBottom, this);
    box->addWidget(page);

    // Enter moves through e-mail, password and confirmation in that order; in the last it presses
    // Sign Up.
    new EnterKeyChain({m_emailField->editor(), m_passwordField->editor(), m_confirmField->editor()},
                      [this]() { m_signUp->press(); }, this);
    // Each of the three controllers re-renders on change, so a mismatch in either password field
    // updates the button at once.
    for (TextEditingController *c : {m_email, m_password, m_confirm})
        connect(c, &TextEditingController::valueChanged, this, [this]() { render(); });
    connect(m_controller.get(), &NotifierBase::stateChanged, this, [this]() {
        // Input is blocked for as long as the controller reports busy, and render() then updates
        // the actions for the same state.
        m_blocker->setBlocking(m_controller->isBusy());
        render();
    });
    // After each new error focus is restored to the form.
    showEachNewError(this, m_controller.get(), [this]() { m_focus->restoreAfterFailure(); });
    render();
}

void SignupScreen::render()
{
    // The confirmation must match the password exactly, without trimming: "abc" against "abc "
    // keeps Sign Up off.
    const bool valid = Validators::isValidEmail(m_email->text().trimmed()) && !m_password->text().isEmpty()
        && m_confirm->text() == m_password->text();
    const bool busy = m_controller->isBusy();
    // With no action while busy, a second sign-up cannot start during the first.
    m_signUp->setAction(valid && !busy ? std::function<void()>([this]() { submit(); }) : std::function<void()>());
    // Leaving for sign-in is also disabled while a request is running.
    m_signIn->setAction(busy ? std::function<void()>() : m_toLogin);
}

void SignupScreen::submit()
{
    // Guards Enter presses and direct calls made while Sign Up has no action.
    if (!m_signUp->isActionEnabled())
        return;
    m_focus->releaseForSubmit();
    const QString email = m_email->text().trimmed();
    // If the two passwords differ, an error snack bar says so and nothing is sent.
    if (m_password->text() != m_confirm->text()) {
        ContextExtensions::showErrorSnackBar(this, QStringLiteral("Passwords do not match"));
        return;
    }
    if (email.isEmpty() || m_password->text().isEmpty())
        return;
    // The e-mail is sent trimmed and the password as typed.
    QCoro::Task<void> signingUp = m_controller->signUpWithEmail(email, m_password->text());
    // The task runs unawaited; its outcome returns through stateChanged and showEachNewError.
    spawnGuarded(std::move(signingUp));
}
