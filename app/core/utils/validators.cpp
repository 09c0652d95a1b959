#include "app/core/utils/validators.h"

const QRegularExpression &Validators::emailPattern()
{
    // The local part's class is written [\w.-]: with the hyphen between \w and the dot the class is a
    // range that the engine refuses, and every address would be rejected. \z, not $: "$" would also accept
    // an address followed by a line break.
    static const QRegularExpression pattern(QStringLiteral(R"(^[\w.-]+@([\w-]+\.)+[\w-]{2,4}\z)"));
    return pattern;
}

bool Validators::isValidEmail(const QString &text) { return emailPattern().match(text).hasMatch(); }

std::optional<QString> Validators::emailValidator(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    if (!isValidEmail(*text))
        return QStringLiteral("Enter a valid email address");
    return std::nullopt;
}

std::optional<QString> Validators::passwordValidator(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    if (text->size() < 6)
        return QStringLiteral("Password must be at least 6 characters");
    return std::nullopt;
}
