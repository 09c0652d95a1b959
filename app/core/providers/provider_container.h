#pragma once

// A container of named providers: values created lazily on first read, dependencies recorded by watch(),
// invalidation that disposes dependents (rebuilt on next use), overrides for the bootstrap and tests,
// observers, and disposal that releases what each value registered with onDispose().

#include "app/core/app/guarded_zone.h"
#include "app/core/providers/async_value.h"
#include "app/core/utils/stream.h"
#include "app/core/utils/subscription.h"

#include <QDebug>
#include <QString>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <typeinfo>
#include <vector>

class ProviderContainer;
class Ref;

class ProviderBase {
public:
    explicit ProviderBase(QString name) : name_(std::move(name)) {}
    virtual ~ProviderBase() = default;
    ProviderBase(const ProviderBase &) = delete;
    ProviderBase &operator=(const ProviderBase &) = delete;

    const QString &name() const { return name_; }
    // The name for logs: the provider's name, or its value type when it has none.
    QString displayName() const { return name_.isEmpty() ? typeName() : name_; }
    virtual QString typeName() const = 0;
    virtual QString describe(const std::any &value) const = 0;

protected:
    friend class ProviderContainer;
    virtual std::any build(Ref &ref) const = 0;
    virtual bool sameValue(const std::any &a, const std::any &b) const = 0;

private:
    QString name_;
};

namespace provider_detail {
template <typename T>
concept Debuggable = requires(QDebug d, const T &v) { d << v; };
template <typename T>
concept EqualityComparable = requires(const T &a, const T &b) { { a == b } -> std::convertible_to<bool>; };
} // namespace provider_detail

template <typename T>
class Provider : public ProviderBase {
public:
    using Factory = std::function<T(Ref &)>;
    Provider(QString name, Factory factory) : ProviderBase(std::move(name)), factory_(std::move(factory)) {}

    QString typeName() const override { return QStringLiteral("Provider<%1>").arg(QString::fromLatin1(typeid(T).name())); }
    QString describe(const std::any &value) const override
    {
        const T *v = std::any_cast<T>(&value);
        if (!v)
            return QStringLiteral("null");
        if constexpr (provider_detail::Debuggable<T>) {
            QString text;
            QDebug(&text).noquote().nospace() << *v;
            return text;
        } else {
            return QStringLiteral("Instance of ") + typeName();
        }
    }

protected:
    std::any build(Ref &ref) const override { return std::any(factory_(ref)); }
    bool sameValue(const std::any &a, const std::any &b) const override
    {
        if constexpr (provider_detail::EqualityComparable<T>) {
            const T *x = std::any_cast<T>(&a);
            const T *y = std::any_cast<T>(&b);
            return x && y && *x == *y;
        } else {
            return false;
        }
    }

private:
    Factory factory_;
};

// What a provider's factory receives: access to other providers and to its own lifecycle.
class Ref : public std::enable_shared_from_this<Ref> {
public:
    Ref(ProviderContainer *container, const ProviderBase *self) : container_(container), self_(self) {}

    // Reads `provider` and rebuilds this provider when it changes or is invalidated.
    template <typename T>
    T watch(const Provider<T> &provider);
    // Reads `provider` without depending on it.
    template <typename T>
    T read(const Provider<T> &provider);
    // Runs when this provider's value is disposed (invalidation, dependency change, container disposal).
    void onDispose(std::function<void()> callback) { disposers_.push_back(std::move(callback)); }
    // Replaces this provider's value later (async results); ignored once the value was disposed.
    template <typename T>
    void setSelf(T value);
    bool mounted() const { return container_ != nullptr; }
    ProviderContainer &container() const;

private:
    friend class ProviderContainer;
    ProviderContainer *container_;
    const ProviderBase *self_;
    std::vector<std::function<void()>> disposers_;
};

// Observer of the container's activity (the application's observer logs it).
class ProviderObserver {
public:
    virtual ~ProviderObserver() = default;
    virtual void didAddProvider(const ProviderBase &provider, const QString &valueText) {}
    virtual void didUpdateProvider(const ProviderBase &provider, const QString &oldText, const QString &newText) {}
    virtual void didDisposeProvider(const ProviderBase &provider) {}
};

// Replaces a provider's own value with one built elsewhere (the bootstrap's objects, test doubles).
struct ProviderOverride {
    const ProviderBase *provider;
    std::any value;
};
template <typename T>
ProviderOverride overrideWithValue(const Provider<T> &provider, T value)
{
    return ProviderOverride{&provider, std::any(std::move(value))};
}

class ProviderContainer {
public:
    explicit ProviderContainer(std::vector<ProviderOverride> overrides = {},
                               std::vector<std::shared_ptr<ProviderObserver>> observers = {});
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer &) = delete;
    ProviderContainer &operator=(const ProviderContainer &) = delete;

    template <typename T>
    T read(const Provider<T> &provider)
    {
        return std::any_cast<T>(valueOf(provider));
    }

    // Calls `listener` synchronously with every new value of `provider` (building it now if needed).
    template <typename T>
    [[nodiscard]] Subscription listen(const Provider<T> &provider, std::function<void(const T &)> listener,
                                      bool fireImmediately = false)
    {
        auto wrapped = [listener](const std::any &value) { listener(std::any_cast<const T &>(value)); };
        return addListener(provider, std::move(wrapped), fireImmediately);
    }

    // Disposes the provider's value and, recursively, of everything that watches it.
    void invalidate(const ProviderBase &provider);
    bool exists(const ProviderBase &provider) const { return entries_.count(&provider) > 0; }
    // Disposes every value, newest first. Also done by the destructor.
    void dispose();

private:
    friend class Ref;
    using Listeners = std::map<quint64, std::function<void(const std::any &)>>;
    using Relisten = std::vector<std::pair<const ProviderBase *, Listeners>>;
    struct Entry {
        std::any value;
        bool overridden = false;
        std::shared_ptr<Ref> ref;
        std::set<const ProviderBase *> dependents;
        std::set<const ProviderBase *> dependencies;
        Listeners listeners;
        quint64 order = 0;
    };

    const std::any &valueOf(const ProviderBase &provider);
    Subscription addListener(const ProviderBase &provider, std::function<void(const std::any &)> listener,
                             bool fireImmediately);
    void addDependency(const ProviderBase *dependent, const ProviderBase *dependency);
    void setValue(const ProviderBase *provider, std::any value);
    void disposeEntry(const ProviderBase *provider, Relisten &relisten);
    // Rebuilds the listened values a disposal removed, hands them their listeners and notifies them.
    void rebuildListened(Relisten relisten);
    void notifyListeners(const ProviderBase *provider);

    std::map<const ProviderBase *, Entry> entries_;
    std::set<const ProviderBase *> building_;
    std::map<const ProviderBase *, std::any> pending_;
    std::vector<std::shared_ptr<ProviderObserver>> observers_;
    quint64 nextOrder_ = 0;
    quint64 nextListenerId_ = 0;
    bool disposed_ = false;
    // Lets a Subscription that outlives the container cancel safely.
    std::shared_ptr<ProviderContainer *> self_ = std::make_shared<ProviderContainer *>(this);
};

template <typename T>
T Ref::watch(const Provider<T> &provider)
{
    ProviderContainer &c = container();
    c.addDependency(self_, &provider);
    return c.read(provider);
}

template <typename T>
T Ref::read(const Provider<T> &provider)
{
    return container().read(provider);
}

template <typename T>
void Ref::setSelf(T value)
{
    if (container_)
        container_->setValue(self_, std::any(std::move(value)));
}

// A provider whose value is the result of a task: loading first, then data or error.
template <typename T>
class FutureProvider : public Provider<AsyncValue<T>> {
public:
    using TaskFactory = std::function<QCoro::Task<T>(Ref &)>;
    FutureProvider(QString name, TaskFactory factory)
        : Provider<AsyncValue<T>>(std::move(name), [factory = std::move(factory)](Ref &ref) {
              std::weak_ptr<Ref> weak = ref.weak_from_this();
              spawnGuarded([weak, task = factory(ref)]() mutable -> QCoro::Task<void> {
                  AsyncValue<T> result = AsyncValue<T>::loading();
                  try {
                      result = AsyncValue<T>::data(co_await std::move(task));
                  } catch (const std::exception &e) {
                      result = AsyncValue<T>::error(QString::fromUtf8(e.what()));
                  }
                  if (auto ref = weak.lock())
                      ref->setSelf(std::move(result));
              });
              return AsyncValue<T>::loading();
          })
    {
    }
};

// A provider whose value follows a stream: loading until the first event, then each event or error.
template <typename T>
class StreamProvider : public Provider<AsyncValue<T>> {
public:
    using StreamFactory = std::function<Stream<T>(Ref &)>;
    StreamProvider(QString name, StreamFactory factory)
        : Provider<AsyncValue<T>>(std::move(name), [factory = std::move(factory)](Ref &ref) {
              std::weak_ptr<Ref> weak = ref.weak_from_this();
              auto subscription = std::make_shared<Subscription>(factory(ref).listen(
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
          })
    {
    }
};
