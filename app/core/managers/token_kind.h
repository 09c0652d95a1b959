#pragma once

#include <QString>

// Which kind of token authenticates a request: the personal account's identity token or a pupil's token.
enum class TokenKind { firebase, student };

inline QString tokenKindName(TokenKind kind)
{
    return kind == TokenKind::firebase ? QStringLiteral("firebase") : QStringLiteral("student");
}

// The token to send and its kind.
struct Bearer {
    TokenKind kind = TokenKind::firebase;
    QString token;
    bool operator==(const Bearer &) const = default;
};
