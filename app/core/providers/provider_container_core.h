#pragma once

// The container of named providers: values created lazily on first read, dependencies recorded by watch(),
// invalidation that disposes dependents (rebuilt on next use), overrides for the bootstrap and tests,
// observers, and disposal that releases what each value registered with onDispose(). An auto-dispose
// provider's value also goes when nothing listens to it or watches it any more. Also the Ref operations that
// need the container.

#include "app/core/providers/provider_kinds.h"
#include "app/core/utils/subscription.h"

#include <QObject>
#include <QString>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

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
    // True from the first step of dispose() on: values built earlier are still mounted while later ones go.
    bool disposalBegun() const { return disposed_; }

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
