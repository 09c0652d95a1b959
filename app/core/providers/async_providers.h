#pragma once

// The asynchronous providers: the value of a task, the events of a stream.

#include "app/core/providers/async_value.h"
#include "app/core/providers/provider_container_core.h"
#include "app/core/utils/exception_wrapper.h"
#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/stream.h"
#include "app/core/utils/subscription.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>

// A provider whose value is the result of a task: loading first, then data or error. The task may yield the
// value itself (a thrown exception becomes the Failure the exception guard makes of it, logged once with the
// provider's name) or a Result (its Failure is kept as it is).
template <typename T>
class FutureProvider : public Provider<AsyncValue<T>> {
public:
    using TaskFactory = std::function<QCoro::Task<T>(Ref &)>;
    using ResultTaskFactory = std::function<QCoro::Task<Result<T>>(Ref &)>;
    FutureProvider(QString name, TaskFactory factory, ProviderLifetime lifetime = ProviderLifetime::keepAlive)
        : Provider<AsyncValue<T>>(
              name,
              [name, factory = std::move(factory)](Ref &ref) {
                  return start(ref, name, [task = factory(ref)]() mutable -> QCoro::Task<Result<T>> {
                      co_return Result<T>(co_await std::move(task));
                  });
              },
              lifetime)
    {
    }
    FutureProvider(QString name, ResultTaskFactory factory, ProviderLifetime lifetime = ProviderLifetime::keepAlive)
        : Provider<AsyncValue<T>>(
              name,
              [name, factory = std::move(factory)](Ref &ref) {
                  return start(ref, name, [task = factory(ref)]() mutable -> QCoro::Task<Result<T>> {
                      co_return co_await std::move(task);
                  });
              },
              lifetime)
    {
    }

private:
    template <typename Run>
    static AsyncValue<T> start(Ref &ref, const QString &name, Run run)
    {
        std::weak_ptr<Ref> weak = ref.weak_from_this();
        spawnGuarded([weak, name, run = std::move(run)]() mutable -> QCoro::Task<void> {
            std::exception_ptr thrown;
            std::optional<Result<T>> result;
            try {
                QCoro::Task<Result<T>> task = run();
                result = co_await std::move(task);
            } catch (...) {
                thrown = std::current_exception();
            }
            auto ref = weak.lock();
            if (!ref || !ref->mounted())
                co_return;
            if (thrown)
                ref->setSelf(AsyncValue<T>::error(failureFromException(thrown, name)));
            else if (result->has_value())
                ref->setSelf(AsyncValue<T>::data(std::move(**result)));
            else
                ref->setSelf(AsyncValue<T>::error(result->error()));
        });
        return AsyncValue<T>::loading();
    }
};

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

// A provider whose value follows a stream: loading until the first event, then each event or error. A
// stream that already holds a value (a ValueStream) gives that value at once.
template <typename T>
class StreamProvider : public Provider<AsyncValue<T>> {
public:
    using StreamFactory = std::function<Stream<T>(Ref &)>;
    StreamProvider(QString name, StreamFactory factory, ProviderLifetime lifetime = ProviderLifetime::keepAlive)
        : Provider<AsyncValue<T>>(
              std::move(name),
              [factory = std::move(factory)](Ref &ref) {
                  const Stream<T> stream = factory(ref);
                  AsyncValue<T> value = followStream(ref, stream);
                  if (const std::optional<T> &held = stream.heldValue())
                      return AsyncValue<T>::data(*held);
                  return value;
              },
              lifetime)
    {
    }
};
