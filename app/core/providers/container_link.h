#pragma once

#include "app/core/providers/provider_container_core.h"

#include <memory>
#include <stdexcept>

// Thrown by a ContainerLink read once its provider's value is gone (the container is being disposed).
struct ContainerGone : std::runtime_error {
    ContainerGone() : std::runtime_error("the provider container is gone") {}
};

// The way back to the container for work a provider's value starts and that may outlive it (coroutines waiting on
// the network at exit): it holds the provider's Ref weakly, so once that value is disposed every read throws
// ContainerGone instead of reaching a container that is being torn down.
class ContainerLink {
public:
    explicit ContainerLink(Ref &ref) : ref_(ref.weak_from_this()) {}

    bool alive() const
    {
        const std::shared_ptr<Ref> ref = ref_.lock();
        return ref && ref->mounted();
    }

    template <typename T>
    T read(const Provider<T> &provider) const
    {
        return container().read(provider);
    }

    ProviderContainer &container() const
    {
        const std::shared_ptr<Ref> ref = ref_.lock();
        if (!ref || !ref->mounted())
            throw ContainerGone();
        return ref->container();
    }

private:
    std::weak_ptr<Ref> ref_;
};
