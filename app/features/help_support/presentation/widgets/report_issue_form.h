#pragma once

#include "app/features/help_support/presentation/controllers/report_issue_controller.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

#include <functional>
#include <memory>

class AppTextField;
class OnboardingActionButton;
class TextEditingController;

// The issue report: title and description with their checks, and "Submit Report". It follows the
// controller: while a report runs the button spins; done closes the form with a success note; a failure
// shows its text and keeps what was typed.
class ReportIssueForm : public ScaledWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<QCoro::Task<bool>()> isOnline;
        std::function<void()> close;
        // Where the notes go (the screen under the form).
        std::function<void(const QString &)> showError;
        std::function<void(const QString &)> showSuccess;
    };
    ReportIssueForm(std::shared_ptr<ReportIssueController> controller, Actions actions, QWidget *parent = nullptr);

    static constexpr int maxDescriptionLength = 150;
    // The message under a field for its text: none for empty text or more than 3 characters after trimming.
    static std::optional<QString> titleError(const QString &text);
    static std::optional<QString> descriptionError(const QString &text);
    static bool isValid(const QString &title, const QString &description);

    AppTextField *titleField() const { return m_titleField; }
    AppTextField *descriptionField() const { return m_descriptionField; }
    OnboardingActionButton *submitButton() const { return m_submit; }
    void submit();

private:
    std::shared_ptr<ReportIssueController> m_controller;
    Actions m_actions;
    TextEditingController *m_title;
    TextEditingController *m_description;
    AppTextField *m_titleField;
    AppTextField *m_descriptionField;
    OnboardingActionButton *m_submit;
    bool m_checking = false;
    void render();
    void onState();
};
