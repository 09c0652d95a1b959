#pragma once

#include <QString>

class AppTextField;
class QWidget;
class TextEditingController;

// The labelled fields of the sign-in and sign-up forms, validating as typed once touched.
namespace auth_form_fields {

inline const QString emailHint = QStringLiteral("you@example.com");

// "Email Address": "Enter a valid email address" for a non-empty text that is no address (not trimmed).
AppTextField *email(TextEditingController *controller, bool validate = true);
// "Password" / "Confirm Password": obscured; the password's message for 1 to 5 characters, the
// confirmation's when it differs from `password`.
AppTextField *password(TextEditingController *controller);
AppTextField *confirmation(TextEditingController *controller, TextEditingController *password);
// `field` under its label.
QWidget *labelled(const QString &label, AppTextField *field);

} // namespace auth_form_fields
