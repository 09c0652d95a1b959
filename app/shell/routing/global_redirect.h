#pragma once

#include "app/core/providers/session_providers.h"

#include <QString>
#include <QUrlQuery>

#include <optional>

// What the global redirect decides from: the session as the router mirrors it, the update gate, and whether
// the splash animation has completed.
struct RedirectInputs {
    SessionState session;
    bool updateRequired = false;
    bool splashAnimationComplete = false;
};

// The location a navigation to `path` (compared exactly) with `query` must go to instead, or none to let it
// through. Pure: the router runs it before every navigation and whenever a refresh signal notifies.
std::optional<QString> globalRedirect(const RedirectInputs &inputs, const QString &path, const QUrlQuery &query);

// The paths a signed-out learner may see.
bool isAuthenticationPath(const QString &path);
