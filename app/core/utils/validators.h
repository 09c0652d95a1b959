#pragma once

#include <QRegularExpression>
#include <QString>

#include <optional>

// E-mail and password checks of the sign-in and sign-up forms. Empty fields pass: the forms check for
// empty fields themselves.
class Validators {
public:
    // Whole-text match of ^[\w.-]+@([\w-]+\.)+[\w-]{2,4}$ (case-sensitive; \w is ASCII letters, digits, "_").
    static bool isValidEmail(const QString &text);
    // None for an absent or empty text; "Enter a valid email address" when not a valid address.
    static std::optional<QString> emailValidator(const std::optional<QString> &text);
    // None for an absent or empty text; "Password must be at least 6 characters" for 1 to 5 characters.
    static std::optional<QString> passwordValidator(const std::optional<QString> &text);

    static const QRegularExpression &emailPattern();
};
