#pragma once

#include "app/core/exceptions/app_exception.h"

#include <QByteArray>
#include <QString>

// The identity service answers errors as {"error": {"code": 400, "message": "EMAIL_EXISTS : detail"}}.
// These turn such a reply into the identity error the rest of the program knows ("email-already-in-use"),
// with our own plain message; the service's detail text is never shown.
namespace IdentityErrorCodes {
// The identity code and message for the service's error word ("EMAIL_EXISTS").
IdentityException fromServiceCode(const QString &serviceCode);
// The error word of a reply body ("EMAIL_EXISTS" from "EMAIL_EXISTS : detail"); empty when the body has none.
QString serviceCodeOf(const QByteArray &body);
IdentityException fromReplyBody(const QByteArray &body);
// The identity error every operation fails with while no API key is configured.
IdentityException notConfigured();
} // namespace IdentityErrorCodes
