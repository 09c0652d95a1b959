#pragma once

#include "app/core/network/network_info.h"

// Reachability a test reports by hand.
class FakeNetworkInfo final : public INetworkInfo {
public:
    bool online = true;

    QCoro::Task<bool> isConnected() override { co_return online; }
    const Stream<bool> &onConnectivityChanged() override { return changes_; }
    void report(bool isOnline)
    {
        online = isOnline;
        changes_.add(isOnline);
    }
    int listenerCount() const { return changes_.listenerCount(); }

private:
    Stream<bool> changes_;
};
