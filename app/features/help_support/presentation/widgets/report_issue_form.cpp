/*
 * Implements the report form: two controller-backed text fields whose validators show a message
 * only for non-empty text of 3 characters or fewer, and a submit button that render() enables only
 * when both trimmed texts are longer than 3 and nothing is running. Submitting first awaits the
 * online check, then hands the trimmed texts to the shared ReportIssueController. The form reacts
 * to the controller's state changes by rendering again, closing with a success note on done or
 * showing the error on failure.
 */
#include "app/features/help_support/presentation/widgets/report_issue_form.h"

#include "app/core/utils/guarded_zone.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/forms/text_editing_controller.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/onboarding/onboarding_action_button.h"
#include "app/shared/widgets/typography/app_text.h"

namespace {

AppText *reportFieldLabel(const QString &text)
{
    auto *label = new AppText(text, AppTextVariant::titleSmall);
    label->setFontWeight(700);
    return label;
}

// Counts characters after trimming, so "  ab  " (2) fails and "abcd" (4) passes.
bool longEnough(const QString &text) { return text.trimmed().size() > 3; }

} // namespace

std::optional<QString> ReportIssueForm::titleError(const QString &text)
{
    // Empty text gives no message, so an untouched field is not flagged: "ab" yields the error, ""
    // and "abcd" do not. Whitespace-only text is non-empty and fails longEnough, so it is flagged.
    if (text.isEmpty() || longEnough(text))
        return std::nullopt;
    return QStringLiteral("Title must be more than 3 characters");
}

std::optional<QString> ReportIssueForm::descriptionError(const QString &text)
{
    if (text.isEmpty() || longEnough(text))
        return std::nullopt;
    return QStringLiteral("Description must be more than 3 characters");
}

bool ReportIssueForm::isValid(const QString &title, const QString &description)
{
    // Stricter than the validators: empty text is invalid here, so the button stays disabled until
    // both fields pass.
    return longEnough(title) && longEnough(description);
}

ReportIssueForm::ReportIssueForm(std::shared_ptr<ReportIssueController> controller, Actions actions, QWidget *parent)
    : ScaledWidget(parent), m_controller(std::move(controller)), m_actions(std::move(actions)),
      m_title(new TextEditingController(QString(), this)), m_description(new TextEditingController(QString(), this))
{
    auto *column = new DesignBox(QBoxLayout::TopToBottom, this);
    column->setDesignSpacing(8);
    auto *heading = new AppText(QStringLiteral("Report Issue"), AppTextVariant::headlineSmall);
    heading->setFontWeight(800);
    column->addWidget(heading);
    column->addDesignSpacing(8);
    column->addWidget(reportFieldLabel(QStringLiteral("Title")));
    AppTextField::Config title;
    title.hint = QStringLiteral("Briefly describe the issue...");
    title.controller = m_title;
    title.validator = &ReportIssueForm::titleError;
    title.accessibleName = QStringLiteral("Title");
    m_titleField = new AppTextField(title);
    column->addWidget(m_titleField);
    column->addDesignSpacing(8);
    column->addWidget(reportFieldLabel(QStringLiteral("Description")));
    AppTextField::Config description;
    description.hint = QStringLiteral("Provide more details...");
    description.controller = m_description;
    description.validator = &ReportIssueForm::descriptionError;
    description.maxLines = 4;
    description.maxLength = maxDescriptionLength;
    description.accessibleName = QStringLiteral("Description");
    m_descriptionField = new AppTextField(description);
    column->addWidget(m_descriptionField);
    column->addDesignSpacing(12);
    m_submit = new OnboardingActionButton(QStringLiteral("Submit Report"), {}, false);
    m_submit->setAccessibleName(QStringLiteral("Submit Report"));
    column->addWidget(m_submit);
    connect(m_title, &TextEditingController::valueChanged, this, [this] {
        m_titleField->validate();
        render();
    });
    connect(m_description, &TextEditingController::valueChanged, this, [this] {
        m_descriptionField->validate();
        render();
    });
    connect(m_controller.get(), &NotifierBase::stateChanged, this, [this] { onState(); });
    render();
}

void ReportIssueForm::render()
{
    // m_checking covers the gap while the online check is still awaited and the controller has not
    // started running.
    const bool running = m_controller->state().isRunning() || m_checking;
    const bool enabled = isValid(m_title->text(), m_description->text()) && !running;
    m_submit->setState(enabled ? std::function<void()>([this] { submit(); }) : std::function<void()>(), running);
}

void ReportIssueForm::submit()
{
    if (!isValid(m_title->text(), m_description->text()) || m_checking || m_controller->state().isRunning())
        return;
    const QString title = m_title->text().trimmed();
    const QString description = m_description->text().trimmed();
    // Busy before the reachability check is awaited, so a second press does nothing.
    m_checking = true;
    render();
    // The coroutine can outlive the form, so it holds a QPointer to detect destruction, plus
    // copies of the controller and actions that stay usable without the form.
    QPointer<ReportIssueForm> self(this);
    std::shared_ptr<ReportIssueController> controller = m_controller;
    Actions actions = m_actions;
    spawnGuarded([self, controller, actions, title, description]() -> QCoro::Task<void> {
        QCoro::Task<bool> checking = actions.isOnline();
        const bool online = co_await std::move(checking);
        // If the form was destroyed during the check, nothing more happens, not even the send.
        if (!self)
            co_return;
        self->m_checking = false;
        if (!online) {
            // When offline, the button is enabled again and the typed text is kept.
            self->render();
            actions.showError(QStringLiteral("No internet connection. Please try again."));
            co_return;
        }
        QCoro::Task<void> sending = controller->submitReport(title, description);
        co_await std::move(sending);
    });
}

void ReportIssueForm::onState()
{
    render();
    const ReportIssueState &state = m_controller->state();
    if (state.status == ReportIssueState::Status::done) {
        // The copy keeps showSuccess callable even if close() destroys this form.
        Actions actions = m_actions;
        actions.close();
        actions.showSuccess(QStringLiteral("Issue reported successfully."));
    } else if (state.status == ReportIssueState::Status::failed) {
        m_actions.showError(state.error);
    }
}
