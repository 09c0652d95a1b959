#pragma once

#include <QString>

// Salted PBKDF2 hashes for the passwords and PINs the backend keeps:
// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".
class PasswordHasher {
public:
    static QString hash(const QString &secret);
    // False for a stored text of another form.
    static bool matches(const QString &stored, const QString &secret);
};
