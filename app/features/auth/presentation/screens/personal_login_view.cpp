/*
 * The Personal sign-in form: it lays out one column with an optional Google button and divider,
 * the labelled e-mail and password fields, the forgot link, Sign In and the sign-up row. It keeps
 * their actions in step with the text and the controller. Each edit to either field and each
 * controller state change calls render(), which recomputes validity and busy and switches actions
 * on or off. submit() and the Google tap both release focus first and hand the controller's task
 * to spawnGuarded. New errors come through showEachNewError, whose callback puts focus back after
 * a failure.
 */
#include "app/features/auth/presentation/screens/personal_login_view.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/validators.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/auth/presentation/widgets/auth_form_fields.h"
#include "app/features/auth/presentation/widgets/auth_error_snack.h"
#include "app/features/auth/presentation/widgets/auth_form_focus.h"
#include "app/features/auth/presentation/widgets/auth_primary_button.h"
#include "app/features/auth/presentation/widgets/enter_key_chain.h"
#include "app/shared/widgets/buttons/prompt_link_row.h"
#include "app/shared/widgets/buttons/text_link_button.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/forms/auth_divider.h"
#include "app/shared/widgets/forms/social_auth_button.h"
#include "app/shared/widgets/forms/text_editing_controller.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/modals/snack_bar_messenger.h"

#include <QPointer>


// m_focus is given a lambda rather than the editor itself, so the e-mail editor is looked up only
// when focus is actually needed.
PersonalLoginView::PersonalLoginView(std::shared_ptr<AuthController> controller, bool googleAvailable, Navigation navigation,
                                     QWidget *parent)
    : ScaledWidget(parent), m_controller(std::move(controller)), m_navigation(std::move(navigation)),
      m_email(new TextEditingController(QString(), this)), m_password(new TextEditingController(QString(), this)),
      m_emailField(auth_form_fields::email(m_email)), m_passwordField(auth_form_fields::password(m_password)),
      m_forgot(new TextLinkButton(QStringLiteral("Forgot Password?"), [this]() {
          // The callback is checked on every tap, so an empty toForgotPassword leaves the link
          // doing nothing.
          if (m_navigation.toForgotPassword)
              m_navigation.toForgotPassword();
      })),
      m_signIn(new AuthPrimaryButton(QStringLiteral("Sign In"))),
      m_signUp(new PromptLinkRow(QStringLiteral("Don't have an account?"), QStringLiteral("Sign Up"), {})),
      m_focus(new AuthFormFocus(this, [this]() -> QWidget * { return m_emailField->editor(); }))
{
    auto *box = new DesignBox(QBoxLayout::TopToBottom, this);
    // The divider exists only alongside the Google button; without Google both it and m_google
    // stay null.
    AuthDivider *divider = nullptr;
    if (googleAvailable) {
        // The tap goes through a QPointer rather than a raw this, so it returns without effect
        // once the view has been destroyed.
        QPointer<PersonalLoginView> self(this);
        m_google = new SocialAuthButton(QStringLiteral("Sign in with Google"), QStringLiteral("assets/icons/google.png"), [self]() {
            if (!self)
                return;
            // Focus is released before the sign-in starts, the same step submit() takes.
            self->m_focus->releaseForSubmit();
            QCoro::Task<void> signingIn = self->m_controller->signInWithGoogle();
            spawnGuarded(std::move(signingIn));
        });
        box->addWidget(m_google);
        box->addDesignSpacing(16);
        divider = new AuthDivider;
        box->addWidget(divider);
        box->addDesignSpacing(16);
    }
    QWidget *email = auth_form_fields::labelled(QStringLiteral("Email Address"), m_emailField);
    box->addWidget(email);
    box->addDesignSpacing(16);
    QWidget *password = auth_form_fields::labelled(QStringLiteral("Password"), m_passwordField);
    box->addWidget(password);
    box->addWidget(m_forgot, 0, Qt::AlignRight);
    box->addDesignSpacing(16);
    box->addWidget(m_signIn);
    // A failed sign-in's message floats clear of the whole form rather than over it: every line of it (the "or",
    // the fields with their labels and messages) and every way on stay in sight while the learner tries again.
    for (QWidget *part : QList<QWidget *>{m_google, divider, email, password, m_forgot, m_signIn})
        SnackBarMessenger::keepClear(part);
    box->addStretch(1);
    box->addDesignSpacing(24);
    box->addWidget(m_signUp);
    // Enter moves from the e-mail editor to the password editor; Enter in the last one presses
    // Sign In, which runs whatever action render() last set.
    new EnterKeyChain({m_emailField->editor(), m_passwordField->editor()}, [this]() { m_signIn->press(); }, this);
    // These three connections are what keep the button state current: text edits and busy changes
    // each re-run render().
    connect(m_email, &TextEditingController::valueChanged, this, [this]() { render(); });
    connect(m_password, &TextEditingController::valueChanged, this, [this]() { render(); });
    connect(m_controller.get(), &NotifierBase::stateChanged, this, [this]() { render(); });
    // After each new error the form's focus is restored, so the user can retry straight away.
    showEachNewError(this, m_controller.get(), [this]() { m_focus->restoreAfterFailure(); });
    // The first render starts with empty fields, so Sign In begins without an action.
    render();
}

void PersonalLoginView::render()
{
    // Only the e-mail is trimmed before validation; the password just has to be non-empty, so "
    // " counts as a password.
    m_valid = Validators::isValidEmail(m_email->text().trimmed()) && !m_password->text().isEmpty();
    const bool busy = m_controller->isBusy();
    // An empty std::function disables the button; clearing it while busy also stops a second
    // sign-in from starting during the first.
    m_signIn->setAction(m_valid && !busy ? std::function<void()>([this]() { submit(); }) : std::function<void()>());
    // m_google is only non-null when Google was available at construction.
    if (m_google)
        m_google->setLoading(busy);
    // The sign-up link is also cut off while busy, so the screen cannot be left mid-request.
    m_signUp->link()->setOnTap(busy ? std::function<void()>() : std::function<void()>([this]() {
        if (m_navigation.toSignUp)
            m_navigation.toSignUp();
    }));
}

void PersonalLoginView::submit()
{
    // Guards calls that bypass the button's state, such as a direct submit() while the form is
    // invalid or busy.
    if (!m_signIn->isActionEnabled())
        return;
    m_focus->releaseForSubmit();
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text();
    // The e-mail is sent trimmed and the password as typed; an empty value after trimming stops
    // here without starting anything.
    if (email.isEmpty() || password.isEmpty())
        return;
    QCoro::Task<void> signingIn = m_controller->signInWithEmail(email, password);
    // The task is not awaited here; its progress and failure come back through stateChanged and
    // showEachNewError.
    spawnGuarded(std::move(signingIn));
}
