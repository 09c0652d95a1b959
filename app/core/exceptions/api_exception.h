#pragma once

#include "app/core/exceptions/app_exception.h"
#include "app/core/utils/failure.h"

// A failed REST call as a Failure of kind api: the error body's message and code, the server's retry hint
// and the teacher-unlock flag.
class ApiException {
public:
    static Failure fromDioError(const HttpClientException &error);
    // A "retry-after" header value in whole seconds, or none when it is not a non-negative whole number.
    static std::optional<qint64> parseRetryAfter(const QByteArray &headerValue);
};
