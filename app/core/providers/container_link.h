#pragma once

#include "app/core/providers/provider_container_core.h"

#include <memory>
#include <stdexcept>

// Thrown by a ContainerLink read once the container is out of reach (its disposal has begun, or the provider's
// value that made the link is gone).
struct ContainerGone : std::runtime_error {
    ContainerGone() : std::runtime_error("the provider container is gone") {}
};

// The one way back to the container for work a provider's value starts and that may outlive it (a callback kept
// by a service, a coroutine waiting on the network at exit). It holds the provider's Ref weakly and refuses as soon
// as the container's disposal begins: disposal goes newest first, so a value built early is still mounted while
// later ones are torn down, and only the container knows that it is going.
class ContainerLink {
public:
    explicit ContainerLink(Ref &ref) : ref_(ref.weak_from_this()) {}

    bool alive() const { return reachable() != nullptr; }

    template <typename T>
    T read(const Provider<T> &provider) const
    {
        return container().read(provider);
    }

    ProviderContainer &container() const
    {
        ProviderContainer *container = reachable();
        if (!container)
            throw ContainerGone();
        return *container;
    }

private:
    ProviderContainer *reachable() const
    {
        const std::shared_ptr<Ref> ref = ref_.lock();
        if (!ref || !ref->mounted())
            return nullptr;
        ProviderContainer &container = ref->container();
        return container.disposalBegun() ? nullptr : &container;
    }

    std::weak_ptr<Ref> ref_;
};
