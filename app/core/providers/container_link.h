#pragma once

#include "app/core/providers/provider_container_core.h"

#include <memory>
#include <stdexcept>

// Thrown by a ContainerLink read once the container is out of reach (its disposal has begun, or the provider's
// value that made the link is gone).
struct ContainerGone : std::runtime_error {
    ContainerGone() : std::runtime_error("the provider container is gone") {}
};

// What a link holds on to: a value kept for the container's whole life, so a link made by a short-lived value (a
// screen's controller read once and kept by its view) still reaches the container while the container is in use.
inline const Provider<std::weak_ptr<Ref>> containerLinkAnchorProvider(QStringLiteral("containerLinkAnchorProvider"),
                                                                      [](Ref &ref) { return ref.weak_from_this(); });

// The one way back to the container for work a provider's value starts and that may outlive it (a callback kept
// by a service or a view, a coroutine waiting on the network at exit). It reaches the container while the container
// is in use and refuses as soon as its disposal begins: disposal goes newest first, so a value built early is still
// mounted while later ones are torn down, and only the container knows that it is going. Once the container is
// destroyed it refuses too.
class ContainerLink {
public:
    explicit ContainerLink(Ref &ref) : ref_(ref.read(containerLinkAnchorProvider)) {}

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
