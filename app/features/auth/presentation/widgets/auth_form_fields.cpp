/*
 * Builds the fields of the auth forms by filling an AppTextField config with a hint, a controller,
 * a keyboard type or obscuring, and a validator checked on user interaction. Each factory returns
 * a new field without a parent, which the caller places in a layout; labelled wraps a field in an
 * AppLabeledField the same way.
 */
#include "app/features/auth/presentation/widgets/auth_form_fields.h"

#include "app/core/utils/validators.h"
#include "app/shared/widgets/forms/app_labeled_field.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/forms/text_editing_controller.h"

#include <QPointer>

namespace auth_form_fields {

AppTextField *email(TextEditingController *controller, bool validate)
{
    AppTextField::Config config;
    config.hint = emailHint;
    config.controller = controller;
    config.keyboardType = AppTextField::KeyboardType::emailAddress;
    // With validate false no validator or autovalidate mode is set on the config.
    if (validate) {
        config.validator = [](const QString &text) { return Validators::emailValidator(text); };
        config.autovalidateMode = AppTextField::AutovalidateMode::onUserInteraction;
    }
    return new AppTextField(config);
}

AppTextField *password(TextEditingController *controller)
{
    AppTextField::Config config;
    config.hint = QStringLiteral("********");
    config.controller = controller;
    config.obscureText = true;
    config.validator = [](const QString &text) { return Validators::passwordValidator(text); };
    config.autovalidateMode = AppTextField::AutovalidateMode::onUserInteraction;
    return new AppTextField(config);
}

AppTextField *confirmation(TextEditingController *controller, TextEditingController *password)
{
    AppTextField::Config config;
    config.hint = QStringLiteral("********");
    config.controller = controller;
    config.obscureText = true;
    config.obscuredName = QStringLiteral("password confirmation");
    // The QPointer turns null if the password controller is destroyed; the validator then skips
    // the comparison instead of dereferencing it.
    QPointer<TextEditingController> other(password);
    config.validator = [other](const QString &text) -> std::optional<QString> {
        // An empty confirmation is never flagged here; "abc" against a password "abd" gives the
        // mismatch message.
        if (!text.isEmpty() && other && text != other->text())
            return QStringLiteral("Passwords do not match");
        return std::nullopt;
    };
    config.autovalidateMode = AppTextField::AutovalidateMode::onUserInteraction;
    return new AppTextField(config);
}

// The labelled widget is returned without a parent, like the fields.
QWidget *labelled(const QString &label, AppTextField *field) { return new AppLabeledField(label, field); }

} // namespace auth_form_fields
