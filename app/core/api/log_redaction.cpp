/*
 * Makes request and reply JSON fit for logs. redact walks objects and arrays recursively and
 * replaces the value of any member whose lower-cased key is in a fixed set with "***". pretty
 * redacts first, then prints objects and arrays as indented JSON re-indented to two spaces, and
 * prints scalars as plain text.
 */
#include "app/core/api/log_redaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

bool LogRedaction::isSensitiveKey(const QString &key)
{
    // The shipped list plus "password" (a secret), "email" (personal data) and the identity and Google
    // sign-in fields (tokens, the authorization code, the PKCE verifier, the client secret).
    static const QSet<QString> keys = {QStringLiteral("authorization"), QStringLiteral("x-device-token"),
                                       QStringLiteral("devicetoken"),   QStringLiteral("pin"),
                                       QStringLiteral("token"),         QStringLiteral("accesstoken"),
                                       QStringLiteral("refreshtoken"),  QStringLiteral("username"),
                                       QStringLiteral("displayname"),   QStringLiteral("password"),
                                       QStringLiteral("email"),         QStringLiteral("idtoken"),
                                       QStringLiteral("id_token"),      QStringLiteral("refresh_token"),
                                       QStringLiteral("access_token"),  QStringLiteral("code"),
                                       QStringLiteral("code_verifier"), QStringLiteral("client_secret")};
    // The match is case-insensitive but must cover the whole key: "Authorization" and
    // "ACCESSTOKEN" match, while "userEmail" does not.
    return keys.contains(key.toLower());
}

QJsonValue LogRedaction::redact(const QJsonValue &value)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = isSensitiveKey(it.key()) ? QJsonValue(QStringLiteral("***")) : redact(it.value());
        return object;
    }
    if (value.isArray()) {
        // A new array is built because each item may come back as a redacted copy.
        QJsonArray array;
        for (const QJsonValue &item : value.toArray())
            array.append(redact(item));
        return array;
    }
    return value;
}

namespace {
// Qt indents by four spaces; the log format uses two.
QString twoSpaceIndent(const QByteArray &json)
{
    QStringList lines = QString::fromUtf8(json).split(QLatin1Char('\n'));
    for (QString &line : lines) {
        qsizetype spaces = 0;
        while (spaces < line.size() && line.at(spaces) == QLatin1Char(' '))
            ++spaces;
        // Halving the leading spaces turns Qt's four-space steps into two (8 spaces become 4); the
        // rest of the line is unchanged.
        line = line.mid(spaces / 2);
    }
    // Qt's indented output ends with a newline, which leaves an empty last element after the
    // split; trailing empty lines are dropped.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}
} // namespace

QString LogRedaction::pretty(const QJsonValue &value)
{
    // Null and undefined both print as "null".
    if (value.isNull() || value.isUndefined())
        return QStringLiteral("null");
    const QJsonValue safe = redact(value);
    if (safe.isObject())
        return twoSpaceIndent(QJsonDocument(safe.toObject()).toJson(QJsonDocument::Indented));
    if (safe.isArray())
        return twoSpaceIndent(QJsonDocument(safe.toArray()).toJson(QJsonDocument::Indented));
    if (safe.isString())
        return safe.toString();
    if (safe.isBool())
        return safe.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Numbers print with up to 17 significant digits: 3 gives "3", and 0.1 gives
    // "0.10000000000000001".
    return QString::number(safe.toDouble(), 'g', 17);
}
