#pragma once

#include <QString>

#include <optional>

class HttpClientException;
struct Failure;

// The learner-facing text of a refused challenge call, by the backend's error code; none when the code has no
// text of its own (the caller then uses its fallback). `name` is the other learner's name.
std::optional<QString> challengeErrorText(const std::optional<QString> &code, bool namesTarget, const QString &name,
                                          std::optional<int> status);
// The same for a failed request: its error body's code, whether its details name a target, and its status.
std::optional<QString> challengeErrorFromDio(const HttpClientException &error, const QString &name);
// Whether a refused challenge means the players list is stale: the backend said the target is offline or already
// in a match.
bool challengeTargetUnavailable(const Failure &failure);
