#pragma once

// What a container holds: the provider kinds (a value, a state set from outside) and the Ref their factories
// receive. The container itself is in provider_container_core.h.

#include "app/core/providers/async_value.h"

#include <QDebug>
#include <QString>

#include <any>
#include <concepts>
#include <functional>
#include <memory>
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
