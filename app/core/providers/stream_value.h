#pragma once

#include "app/core/providers/async_value.h"
#include "app/core/providers/provider_container.h"
#include "app/core/utils/stream.h"

#include <memory>

// For a provider that follows a stream: its value is loading until the stream's first event, then each event
// (or the stream's error) as it comes; the subscription ends with the provider's value.
template <typename T>
AsyncValue<T> followStream(Ref &ref, const Stream<T> &stream)
{
    std::weak_ptr<Ref> weak = ref.weak_from_this();
    auto subscription = std::make_shared<Subscription>(stream.listen(
        [weak](const T &value) {
            if (auto r = weak.lock())
                r->setSelf(AsyncValue<T>::data(value));
        },
        [weak](const StreamError &error) {
            if (auto r = weak.lock())
                r->setSelf(AsyncValue<T>::error(error.message));
        }));
    ref.onDispose([subscription]() { subscription->cancel(); });
    return AsyncValue<T>::loading();
}
