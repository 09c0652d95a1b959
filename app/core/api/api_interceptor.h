#pragma once

#include "app/core/api/api_request.h"
#include "app/core/exceptions/app_exception.h"

#include <qcoro/qcorotask.h>

#include <optional>

// What a hook decided: pass on (an error hook may pass on a replacement error), resolve the call with a
// reply (later hooks are skipped), or reject it with an error (later hooks are skipped).
struct HookResult {
    enum class Action { next, resolve, reject };
    Action action = Action::next;
    std::optional<ApiResponse> response;
    std::optional<HttpClientException> error;

    static HookResult next() { return {}; }
    static HookResult next(HttpClientException replacement) { return {Action::next, std::nullopt, std::move(replacement)}; }
    static HookResult resolve(ApiResponse response) { return {Action::resolve, std::move(response), std::nullopt}; }
    static HookResult reject(HttpClientException error) { return {Action::reject, std::nullopt, std::move(error)}; }
};

// One link of the REST client's chain. Request, reply and error hooks all run in list order; a hook may
// change the object it is given before passing it on.
class ApiInterceptor {
public:
    virtual ~ApiInterceptor() = default;
    virtual QCoro::Task<HookResult> onRequest(ApiRequest &request) { co_return HookResult::next(); }
    virtual QCoro::Task<HookResult> onResponse(ApiResponse &response) { co_return HookResult::next(); }
    virtual QCoro::Task<HookResult> onError(ApiRequest &request, HttpClientException &error) { co_return HookResult::next(); }
};
