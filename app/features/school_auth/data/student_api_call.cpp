/*
 * Classifies transport errors of pupil API calls as TLS failures by error kind or, without a
 * response, by message text.
 */
#include "app/features/school_auth/data/student_api_call.h"

namespace student_api_detail {

std::optional<Failure> tlsFailure(const HttpClientException &error)
{
    bool tls = error.kind() == HttpErrorKind::badCertificate;
    // Text matching is used only when no HTTP response arrived. For example, "SSL handshake
    // aborted" lower-cases to contain "ssl" and becomes TLS_ERROR.
    if (!tls && !error.response()) {
        const QString text = error.message().toLower();
        tls = text.contains(QStringLiteral("ssl")) || text.contains(QStringLiteral("tls")) ||
            text.contains(QStringLiteral("handshake")) || text.contains(QStringLiteral("certificate"));
    }
    if (!tls)
        return std::nullopt;
    return Failure::api(QStringLiteral("Secure connection failed"), QStringLiteral("TLS_ERROR"));
}

} // namespace student_api_detail
