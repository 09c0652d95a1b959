#pragma once

#include "app/core/providers/async_value.h"
#include "app/core/providers/provider_container.h"
#include "app/core/utils/stream.h"

#include <memory>

// For a provider that follows a stream: its value is loading until the stream's first event, then each event
// mapped through `map` (or the stream's error) as it comes; the subscription ends with the provider's value.
template <typename T, typename S, typename Map>
AsyncValue<T> followStream(Ref &ref, const Stream<S> &stream, Map map)
{
    std::weak_ptr<Ref> weak = ref.weak_from_this();
    auto subscription = std::make_shared<Subscription>(stream.listen(
        [weak, map](const S &value) {
            if (auto r = weak.lock())
                r->setSelf(AsyncValue<T>::data(map(value)));
        },
        [weak](const StreamError &error) {
            if (auto r = weak.lock())
                r->setSelf(AsyncValue<T>::error(error.message));
        }));
    ref.onDispose([subscription]() { subscription->cancel(); });
    return AsyncValue<T>::loading();
}

// The same, each event as it is.
template <typename T>
AsyncValue<T> followStream(Ref &ref, const Stream<T> &stream)
{
    return followStream<T>(ref, stream, [](const T &value) -> const T & { return value; });
}
