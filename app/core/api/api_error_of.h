#pragma once

#include "app/core/exceptions/api_error.h"
#include "app/core/exceptions/app_exception.h"

#include <optional>

// The ApiError of a failed call: the one already attached, else parsed from the reply; none without a reply.
inline std::optional<ApiError> apiErrorOf(const HttpClientException &error)
{
    if (error.apiError())
        return error.apiError();
    if (!error.response())
        return std::nullopt;
    return ApiError::fromResponse(error.response()->statusCode, error.response()->body);
}
