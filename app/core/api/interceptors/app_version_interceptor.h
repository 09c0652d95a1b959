#pragma once

#include "app/core/api/api_interceptor.h"
#include "app/core/config/app_build_info.h"

#include <functional>
#include <optional>

// Sends the application version and platform with every request, and raises the update gate when the
// server refuses this version (HTTP 426), with the lowest version it accepts when it names one.
class AppVersionInterceptor final : public ApiInterceptor {
public:
    using UpdateRequired = std::function<void(std::optional<QString> minVersion)>;
    AppVersionInterceptor(AppBuildInfo buildInfo, UpdateRequired onUpdateRequired)
        : buildInfo_(std::move(buildInfo)), onUpdateRequired_(std::move(onUpdateRequired))
    {
    }
    QCoro::Task<HookResult> onRequest(ApiRequest &request) override;
    QCoro::Task<HookResult> onError(ApiRequest &request, HttpClientException &error) override;

    // "error" → "details" → "minVersion" of a reply body when it is text.
    static std::optional<QString> minVersionOf(const QByteArray &body);

private:
    AppBuildInfo buildInfo_;
    UpdateRequired onUpdateRequired_;
};
