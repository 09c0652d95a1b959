#pragma once

#include "app/core/providers/provider_container.h"

#include <QDateTime>

// Whole seconds left until the lock ending at the key, once a second, down to 0; disposed with its last
// listener.
extern const StreamProviderFamily<qint64, QDateTime> lockoutSecondsLeftProvider;
