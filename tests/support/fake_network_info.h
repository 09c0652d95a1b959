#pragma once

#include "app/core/network/network_info.h"
#include "app/core/sync/cycle_completion.h"

#include <memory>
#include <utility>

// Reachability a test reports by hand. Checks can be held open (to race requests against them) and released.
class FakeNetworkInfo final : public INetworkInfo {
public:
    bool online = true;
    int checks = 0;

    QCoro::Task<bool> isConnected() override
    {
        ++checks;
        if (auto held = held_) {
            auto wait = held->wait();
            co_await std::move(wait);
        }
        co_return online;
    }
    const Stream<bool> &onConnectivityChanged() override { return changes_; }
    void report(bool isOnline)
    {
        online = isOnline;
        changes_.add(isOnline);
    }
    int listenerCount() const { return changes_.listenerCount(); }

    // Every check from now on waits until releaseChecks().
    void holdChecks() { held_ = std::make_shared<CycleCompletion>(); }
    void releaseChecks()
    {
        if (auto held = std::exchange(held_, nullptr))
            held->complete();
    }

private:
    Stream<bool> changes_;
    std::shared_ptr<CycleCompletion> held_;
};
