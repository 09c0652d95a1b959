#pragma once

// A container of named providers: values created lazily on first read, dependencies recorded by watch(),
// invalidation that disposes dependents (rebuilt on next use), overrides for the bootstrap and tests,
// observers, and disposal that releases what each value registered with onDispose(). An auto-dispose
// provider's value also goes when nothing listens to it or watches it any more; families hold one
// provider per argument value.

#include "app/core/utils/guarded_zone.h"
#include "app/core/providers/async_value.h"
#include "app/core/utils/exception_wrapper.h"
#include "app/core/utils/stream.h"
#include "app/core/utils/subscription.h"

#include <QDebug>
#include <QObject>
#include <QString>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

class ProviderContainer;
class Ref;

// How long a provider's value lives in a container.
enum class ProviderLifetime {
    // Until it is invalidated or the container goes: services, sessions, sync, the live connection.
    keepAlive,
    // Also disposed once its last listener and its last watching dependent are gone, and built afresh on the
    // next use: screen controllers, so that nothing of one learner's screen reaches the next.
    autoDispose,
};

class ProviderBase {
public:
    explicit ProviderBase(QString name, ProviderLifetime lifetime = ProviderLifetime::keepAlive)
        : name_(std::move(name)), lifetime_(lifetime)
    {
    }
    virtual ~ProviderBase() = default;
    ProviderBase(const ProviderBase &) = delete;
    ProviderBase &operator=(const ProviderBase &) = delete;

    const QString &name() const { return name_; }
    // The name for logs: the provider's name, or its value type when it has none.
    QString displayName() const { return name_.isEmpty() ? typeName() : name_; }
    ProviderLifetime lifetime() const { return lifetime_; }
    bool isAutoDispose() const { return lifetime_ == ProviderLifetime::autoDispose; }
    virtual QString typeName() const = 0;
    virtual QString describe(const std::any &value) const = 0;

protected:
    friend class ProviderContainer;
    virtual std::any build(Ref &ref) const = 0;
    virtual bool sameValue(const std::any &a, const std::any &b) const = 0;
    // Whether a rebuild hands the replaced value to carryOver() (asynchronous values keep it as the previous).
    virtual bool keepsPrevious() const { return false; }
    // The value that replaces `previous`, given the freshly built or newly set one.
    virtual std::any carryOver(std::any fresh, const std::any &previous) const
    {
        (void)previous;
        return fresh;
    }

private:
    QString name_;
    ProviderLifetime lifetime_;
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
    Provider(QString name, Factory factory, ProviderLifetime lifetime = ProviderLifetime::keepAlive)
        : ProviderBase(std::move(name), lifetime), factory_(std::move(factory))
    {
    }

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
    bool keepsPrevious() const override { return IsAsyncValue<T>::value; }
    std::any carryOver(std::any fresh, const std::any &previous) const override
    {
        if constexpr (IsAsyncValue<T>::value) {
            const T *now = std::any_cast<T>(&fresh);
            const T *before = std::any_cast<T>(&previous);
            if (now && before)
                return std::any(now->withPrevious(*before));
        }
        return fresh;
    }

private:
    Factory factory_;
};

// A provider whose value is set from outside with ProviderContainer::setState (a flag, a choice); built from
// its initial value.
template <typename T>
class StateProvider : public Provider<T> {
public:
    using Provider<T>::Provider;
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
    // Reads one part of `provider` (`selector(value)`, compared with ==) and rebuilds this provider only when
    // that part changes, not on every change of `provider`.
    template <typename T, typename Selector>
    auto select(const Provider<T> &provider, Selector selector) -> std::decay_t<std::invoke_result_t<Selector &, const T &>>;
    // Listens to `provider` until this provider's value is disposed: `listener(previous, next)` with the value
    // it last heard (at first the current one) and the new one.
    template <typename T>
    void listen(const Provider<T> &provider, std::function<void(const T &previous, const T &next)> listener);

    // For a provider of a notifier (an object with state() and a stateChanged signal, such as Notifier<State>):
    // watchState() returns its state and rebuilds this provider at every change of it (and when the notifier
    // itself is replaced); selectState() only when the selected part changes; listenState() calls
    // `listener(previous, next)` at every change until this provider's value is disposed.
    template <typename N>
    auto watchState(const Provider<std::shared_ptr<N>> &provider) -> std::decay_t<decltype(std::declval<const N &>().state())>;
    template <typename N, typename Selector>
    auto selectState(const Provider<std::shared_ptr<N>> &provider, Selector selector)
        -> std::decay_t<std::invoke_result_t<Selector &, std::decay_t<decltype(std::declval<const N &>().state())>>>;
    template <typename N, typename Listener>
    void listenState(const Provider<std::shared_ptr<N>> &provider, Listener listener);

    // Disposes this provider's value and its dependents'; built afresh on next use (at once when listened).
    // Meant for listeners registered while building; during the build itself it does nothing.
    void invalidateSelf()
    {
        if (container_)
            invalidateProvider();
    }
    // Runs when this provider's value is disposed (invalidation, dependency change, container disposal).
    void onDispose(std::function<void()> callback) { disposers_.push_back(std::move(callback)); }
    // Replaces this provider's value later (async results); ignored once the value was disposed.
    template <typename T>
    void setSelf(T value);
    bool mounted() const { return container_ != nullptr; }
    ProviderContainer &container() const;

private:
    friend class ProviderContainer;
    void invalidateProvider();
    void reloadProvider();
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
        Batch batch(*this);
        return std::any_cast<T>(valueOf(provider)); // copied before the batch may dispose unused values
    }

    // Calls `listener` synchronously with every new value of `provider` (building it now if needed).
    template <typename T>
    [[nodiscard]] Subscription listen(const Provider<T> &provider, std::function<void(const T &)> listener,
                                      bool fireImmediately = false)
    {
        auto wrapped = [listener](const std::any &value) { listener(std::any_cast<const T &>(value)); };
        return addListener(provider, std::move(wrapped), fireImmediately);
    }
    // Calls `listener` with the value it last heard (at first the value when it subscribed) and the new one.
    template <typename T>
    [[nodiscard]] Subscription listenChanges(const Provider<T> &provider, std::function<void(const T &previous, const T &next)> listener)
    {
        auto last = std::make_shared<T>(read(provider));
        return listen<T>(provider, [last, listener](const T &next) {
            const T previous = std::exchange(*last, next);
            listener(previous, next);
        });
    }
    // Replaces the value of a state provider (built first when needed); its listeners and dependents follow.
    template <typename T>
    void setState(const StateProvider<T> &provider, T value)
    {
        Batch batch(*this);
        (void)valueOf(provider);
        setValue(&provider, std::any(std::move(value)));
    }

    // Disposes the provider's value and, recursively, of everything that watches it. The rebuilt values
    // start afresh: an asynchronous value keeps nothing of before.
    void invalidate(const ProviderBase &provider);
    // Like invalidate(), but the rebuilt asynchronous values keep the value of before while they load again
    // (as they do when a watched dependency changes).
    void reload(const ProviderBase &provider);
    bool exists(const ProviderBase &provider) const { return entries_.count(&provider) > 0; }
    // Disposes every value, newest first. Also done by the destructor.
    void dispose();

private:
    friend class Ref;
    using Listeners = std::map<quint64, std::function<void(const std::any &)>>;
    using Relisten = std::vector<std::pair<const ProviderBase *, Listeners>>;
    // Whether a disposed value is remembered for the rebuild of its provider (see reload()).
    enum class Previous { drop, keep };
    // Held by every operation that can cascade: auto-dispose checks wait until the outermost one is done, so
    // a dependent that is disposed and rebuilt within one operation keeps what it watches.
    class Batch {
    public:
        explicit Batch(ProviderContainer &c) : c_(c) { ++c_.batchDepth_; }
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        ProviderContainer &c_;
    };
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
    void disposeEntry(const ProviderBase *provider, Relisten &relisten, Previous previous);
    void invalidate(const ProviderBase &provider, Previous previous);
    // Notes an auto-dispose value that may have lost its last listener or dependent.
    void noteUnused(const ProviderBase *provider);
    void disposeUnused();
    // Rebuilds the listened values a disposal removed, hands them their listeners and notifies them.
    void rebuildListened(Relisten relisten);
    void notifyListeners(const ProviderBase *provider);

    std::map<const ProviderBase *, Entry> entries_;
    std::set<const ProviderBase *> building_;
    std::map<const ProviderBase *, std::any> pending_;
    // Values disposed for a rebuild that keeps them as the previous one.
    std::map<const ProviderBase *, std::any> previous_;
    std::set<const ProviderBase *> unusedCandidates_;
    int batchDepth_ = 0;
    bool disposingUnused_ = false;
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
    ProviderContainer::Batch batch(c);
    c.addDependency(self_, &provider);
    return c.read(provider);
}

template <typename T>
T Ref::read(const Provider<T> &provider)
{
    return container().read(provider);
}

template <typename T, typename Selector>
auto Ref::select(const Provider<T> &provider, Selector selector) -> std::decay_t<std::invoke_result_t<Selector &, const T &>>
{
    using Selected = std::decay_t<std::invoke_result_t<Selector &, const T &>>;
    ProviderContainer &c = container();
    ProviderContainer::Batch batch(c);
    auto selected = std::make_shared<Selected>(selector(c.read(provider)));
    std::weak_ptr<Ref> weak = weak_from_this();
    // A listener rather than a dependency edge: a change of `provider` then rebuilds this provider only when
    // the selected part differs.
    auto subscription = std::make_shared<Subscription>(c.listen<T>(provider, [weak, selected, selector](const T &value) mutable {
        Selected next = selector(value);
        if (next == *selected)
            return;
        *selected = std::move(next);
        if (auto self = weak.lock(); self && self->container_)
            self->reloadProvider();
    }));
    onDispose([subscription]() { subscription->cancel(); });
    return *selected;
}

template <typename T>
void Ref::listen(const Provider<T> &provider, std::function<void(const T &previous, const T &next)> listener)
{
    auto subscription = std::make_shared<Subscription>(container().listenChanges<T>(provider, std::move(listener)));
    onDispose([subscription]() { subscription->cancel(); });
}

template <typename N, typename Selector>
auto Ref::selectState(const Provider<std::shared_ptr<N>> &provider, Selector selector)
    -> std::decay_t<std::invoke_result_t<Selector &, std::decay_t<decltype(std::declval<const N &>().state())>>>
{
    using State = std::decay_t<decltype(std::declval<const N &>().state())>;
    using Selected = std::decay_t<std::invoke_result_t<Selector &, State>>;
    const std::shared_ptr<N> notifier = watch(provider);
    auto selected = std::make_shared<Selected>(selector(notifier->state()));
    std::weak_ptr<Ref> weak = weak_from_this();
    std::weak_ptr<N> weakNotifier = notifier;
    const QMetaObject::Connection connection = QObject::connect(
        notifier.get(), &N::stateChanged, notifier.get(), [weak, weakNotifier, selected, selector]() mutable {
            const auto n = weakNotifier.lock();
            if (!n)
                return;
            Selected next = selector(n->state());
            if (next == *selected)
                return;
            *selected = std::move(next);
            if (auto self = weak.lock(); self && self->container_)
                self->reloadProvider();
        });
    onDispose([connection]() { QObject::disconnect(connection); });
    return *selected;
}

template <typename N>
auto Ref::watchState(const Provider<std::shared_ptr<N>> &provider) -> std::decay_t<decltype(std::declval<const N &>().state())>
{
    return selectState(provider, [](const auto &state) { return state; });
}

template <typename N, typename Listener>
void Ref::listenState(const Provider<std::shared_ptr<N>> &provider, Listener listener)
{
    using State = std::decay_t<decltype(std::declval<const N &>().state())>;
    const std::shared_ptr<N> notifier = read(provider);
    auto last = std::make_shared<State>(notifier->state());
    std::weak_ptr<N> weakNotifier = notifier;
    const QMetaObject::Connection connection =
        QObject::connect(notifier.get(), &N::stateChanged, notifier.get(), [weakNotifier, last, listener]() mutable {
            const auto n = weakNotifier.lock();
            if (!n)
                return;
            const State previous = std::exchange(*last, n->state());
            listener(previous, *last);
        });
    onDispose([connection]() { QObject::disconnect(connection); });
}

template <typename T>
void Ref::setSelf(T value)
{
    if (container_)
        container_->setValue(self_, std::any(std::move(value)));
}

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

namespace provider_detail {
template <typename Arg>
QString argumentText(const Arg &arg)
{
    if constexpr (Debuggable<Arg>) {
        QString text;
        QDebug(&text).noquote().nospace() << arg;
        return text;
    } else {
        return QStringLiteral("?");
    }
}
} // namespace provider_detail

// One provider per argument value, made on first use and named "<family>(<argument>)": every member has its
// own value in each container and, being auto-dispose by default, goes with its own last listener.
// Arguments are told apart by operator<. Members live as long as the family (a container refers to them).
template <typename P, typename Arg>
class BasicProviderFamily {
public:
    const P &operator()(const Arg &arg) const
    {
        auto it = members_.find(arg);
        if (it == members_.end()) {
            const QString memberName = name_ + QLatin1Char('(') + provider_detail::argumentText(arg) + QLatin1Char(')');
            it = members_.emplace(arg, make_(memberName, arg)).first;
        }
        return *it->second;
    }
    const QString &name() const { return name_; }

protected:
    using MemberMaker = std::function<std::unique_ptr<P>(const QString &, const Arg &)>;
    BasicProviderFamily(QString name, MemberMaker make) : name_(std::move(name)), make_(std::move(make)) {}

private:
    QString name_;
    MemberMaker make_;
    mutable std::map<Arg, std::unique_ptr<P>> members_;
};

// `factory(Ref &, const Arg &)` returns the value.
template <typename T, typename Arg>
class ProviderFamily : public BasicProviderFamily<Provider<T>, Arg> {
public:
    template <typename F>
    ProviderFamily(QString name, F factory, ProviderLifetime lifetime = ProviderLifetime::autoDispose)
        : BasicProviderFamily<Provider<T>, Arg>(std::move(name), [factory, lifetime](const QString &member, const Arg &arg) {
              return std::make_unique<Provider<T>>(member, [factory, arg](Ref &ref) -> T { return factory(ref, arg); }, lifetime);
          })
    {
    }
};

// `factory(Ref &, const Arg &)` returns a task of the value or of a Result.
template <typename T, typename Arg>
class FutureProviderFamily : public BasicProviderFamily<FutureProvider<T>, Arg> {
public:
    template <typename F>
    FutureProviderFamily(QString name, F factory, ProviderLifetime lifetime = ProviderLifetime::autoDispose)
        : BasicProviderFamily<FutureProvider<T>, Arg>(std::move(name), [factory, lifetime](const QString &member, const Arg &arg) {
              return std::make_unique<FutureProvider<T>>(member, [factory, arg](Ref &ref) { return factory(ref, arg); }, lifetime);
          })
    {
    }
};

// `factory(Ref &, const Arg &)` returns the stream.
template <typename T, typename Arg>
class StreamProviderFamily : public BasicProviderFamily<StreamProvider<T>, Arg> {
public:
    template <typename F>
    StreamProviderFamily(QString name, F factory, ProviderLifetime lifetime = ProviderLifetime::autoDispose)
        : BasicProviderFamily<StreamProvider<T>, Arg>(std::move(name), [factory, lifetime](const QString &member, const Arg &arg) {
              return std::make_unique<StreamProvider<T>>(
                  member, [factory, arg](Ref &ref) -> Stream<T> { return factory(ref, arg); }, lifetime);
          })
    {
    }
};
