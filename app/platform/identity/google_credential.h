#pragma once

#include <QString>

// The tokens of a completed Google sign-in, handed to the identity service.
struct GoogleCredential {
    QString accessToken;
    QString idToken;
    bool operator==(const GoogleCredential &) const = default;
};
