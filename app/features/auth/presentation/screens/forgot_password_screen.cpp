/*
 * Runs the forgot-password form. Two flags, the e-mail field's validity and whether a send is in
 * flight, decide whether the send button has an action, and render() applies them after each
 * change. Sending trims the address, marks the screen busy and runs the reset request through the
 * async action helper inside a guarded coroutine. On success it shows a snack bar and goes back,
 * or goes to login when there is nothing to go back to.
 */
#include "app/features/auth/presentation/screens/forgot_password_screen.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/validators.h"
#include "app/features/auth/presentation/widgets/auth_form_fields.h"
#include "app/features/auth/presentation/widgets/auth_form_focus.h"
#include "app/features/auth/presentation/widgets/auth_page.h"
#include "app/features/auth/presentation/widgets/auth_primary_button.h"
#include "app/features/auth/presentation/widgets/enter_key_chain.h"
#include "app/shared/widgets/buttons/prompt_link_row.h"
#include "app/shared/widgets/buttons/text_link_button.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/forms/text_editing_controller.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/modals/async_action_helper.h"
#include "app/shared/widgets/modals/context_extensions.h"

#include <QPointer>

ForgotPasswordScreen::ForgotPasswordScreen(Actions actions, QWidget *parent)
    : ScaledWidget(parent), m_actions(std::move(actions)), m_email(new TextEditingController(QString(), this)),
      m_field(auth_form_fields::email(m_email, false)), m_send(new AuthPrimaryButton(QStringLiteral("Send Reset Link"))),
      m_signIn(new TextLinkButton(QStringLiteral("Sign In"), m_actions.toLogin)),
      m_focus(new AuthFormFocus(this, [this]() -> QWidget * { return m_field->editor(); }))
{
    auto *page = new AuthPage;
    DesignBox *column = page->column();
    column->addWidget(new AuthHeader(QStringLiteral("Forgot Password"),
                                     QStringLiteral("Enter your email address and we will\nsend you a link to reset your password.")));
    column->addWidget(auth_form_fields::labelled(QStringLiteral("Email Address"), m_field));
    column->addDesignSpacing(24);
    column->addWidget(m_send);
    page->addBottomGap();
    column->addDesignSpacing(24);
    column->addWidget(new PromptLinkRow(QStringLiteral("Remember your password?"), m_signIn));
    auto *box = new DesignBox(QBoxLayout::TopToBottom, this);
    box->addWidget(page);
    // Enter in the e-mail field presses the send button, so the same enabled check applies as for
    // a click.
    new EnterKeyChain({m_field->editor()}, [this]() { m_send->press(); }, this);
    // render() runs only when validity flips, not on every keystroke.
    connect(m_email, &TextEditingController::valueChanged, this, [this]() {
        const bool valid = Validators::isValidEmail(m_email->text().trimmed());
        if (valid != m_valid) {
            m_valid = valid;
            render();
        }
    });
    render();
}

void ForgotPasswordScreen::render()
{
    // An empty function leaves the button without an action; this happens both while the e-mail is
    // invalid and while a send is running.
    m_send->setAction(m_valid && !m_sending ? std::function<void()>([this]() { send(); }) : std::function<void()>());
}

void ForgotPasswordScreen::send()
{
    // Also stops direct callers of send(): an invalid address or a running send makes no request.
    if (!m_send->isActionEnabled())
        return;
    m_focus->releaseForSubmit();
    const QString email = m_email->text().trimmed();
    // The coroutine may resume after the screen is destroyed; each resume checks this guard before
    // it touches members.
    QPointer<ForgotPasswordScreen> self(this);
    auto sendReset = m_actions.sendResetEmail;
    // Marked sending before anything is awaited, so a second Enter finds the button disabled.
    m_sending = true;
    render();
    spawnGuarded([self, email, sendReset]() -> QCoro::Task<void> {
        std::function<QCoro::Task<VoidResult>()> action = [sendReset, email]() { return sendReset(email); };
        // The helper reports busy changes through the callback, which keeps m_sending and the
        // button in step with it.
        QCoro::Task<bool> running = AsyncActionHelper::runAsync<void>(
            self, std::move(action), QStringLiteral("Sending reset link..."), [self](bool busy) {
                if (!self)
                    return;
                self->m_sending = busy;
                self->render();
            });
        const bool sent = co_await std::move(running);
        if (!self)
            co_return;
        // Cleared again once the helper returns, whatever its callback last reported.
        self->m_sending = false;
        self->render();
        if (!sent)
            co_return;
        ContextExtensions::showSuccessSnackBar(self, QStringLiteral("Password reset link sent to ") + email);
        // Back is tried first; the screen switches to login only when back is missing or reports
        // no previous page.
        if (!(self->m_actions.back && self->m_actions.back()) && self->m_actions.toLogin)
            self->m_actions.toLogin();
    });
}
