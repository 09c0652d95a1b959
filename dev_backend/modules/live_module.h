#pragma once

#include "dev_backend/backend_module.h"

// The WebSocket front: a handshake needs a valid personal or pupil bearer (401 otherwise), each connection is
// tagged with its learner, and a connection whose token is revoked gets the "error" envelope with
// "AUTH_INVALID_TOKEN" and is closed. Greeting and ping/pong are the fake server's own; other envelopes go to
// the handlers modules registered with `BackendContext::onWsEvent`.
class LiveModule final : public BackendModule {
public:
    void install(BackendContext &context) override;
};
