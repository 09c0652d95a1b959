#pragma once

#include "app/core/utils/stream.h"

#include <qcoro/qcorotask.h>

// Whether the back end can be reached. `onConnectivityChanged` reports true (reachable) or false; the first
// status after subscribing is always delivered, later ones only when the status changes. Checking runs only
// while someone listens.
class INetworkInfo {
public:
    virtual ~INetworkInfo() = default;
    virtual QCoro::Task<bool> isConnected() = 0;
    // A reference: the stream starts checking when its first listener subscribes.
    virtual const Stream<bool> &onConnectivityChanged() = 0;
};
