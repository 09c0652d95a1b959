/*
 * Keeps each provider's built value in an Entry keyed by the provider, together with its
 * dependency edges in both directions, its listeners and a creation order. valueOf builds a value
 * on first use and detects cycles through building_, while setValue, invalidate and reload dispose
 * stale dependents and rebuild the ones that still have listeners. Batch counts nesting so that
 * auto-dispose values that lost their last listener or dependent are torn down only when the
 * outermost operation ends. dispose goes newest first, so later values, which may use earlier
 * ones, go before them.
 */
#include "app/core/providers/provider_container.h"

#include "app/core/utils/app_logger.h"
#include "app/core/utils/event_dispatch.h"

#include <algorithm>

// Throws once disposeEntry or a failed build has cleared container_, so a Ref cannot reach the
// container after its value is gone.
ProviderContainer &Ref::container() const
{
    if (!container_)
        throw std::logic_error("Ref used after its provider was disposed");
    return *container_;
}

// Acts on the Ref's own provider; invalidate drops any kept previous value, while reload keeps it
// for carryOver.
void Ref::invalidateProvider() { container_->invalidate(*self_); }

void Ref::reloadProvider() { container_->reload(*self_); }

ProviderContainer::ProviderContainer(std::vector<ProviderOverride> overrides,
                                     std::vector<std::shared_ptr<ProviderObserver>> observers)
    : observers_(std::move(observers))
{
    // Overrides get the lowest order numbers, so on dispose they are erased after every built
    // value that may use them; they never get a Ref or disposers.
    for (auto &o : overrides) {
        Entry entry;
        entry.value = std::move(o.value);
        entry.overridden = true;
        entry.order = ++nextOrder_;
        entries_[o.provider] = std::move(entry);
    }
}

ProviderContainer::~ProviderContainer() { dispose(); }

ProviderContainer::Batch::~Batch()
{
    // Only the outermost batch sweeps unused values. Errors are logged rather than thrown because
    // this runs in a destructor.
    if (--c_.batchDepth_ == 0) {
        try {
            c_.disposeUnused();
        } catch (const std::exception &e) {
            AppLogger::e(QStringLiteral("ProviderContainer: disposing unused values failed"), QString::fromUtf8(e.what()));
        }
    }
}

const std::any &ProviderContainer::valueOf(const ProviderBase &provider)
{
    if (disposed_)
        throw std::logic_error("ProviderContainer: read after dispose");
    auto it = entries_.find(&provider);
    if (it != entries_.end())
        return it->second.value;
    // A provider still in building_ being read again means its build reached itself, for example A
    // watches B and B watches A.
    if (building_.count(&provider))
        throw std::logic_error(("ProviderContainer: dependency cycle at " + provider.displayName()).toStdString());

    auto ref = std::make_shared<Ref>(this, &provider);
    building_.insert(&provider);
    std::any value;
    try {
        value = provider.build(*ref);
    } catch (...) {
        // On failure nothing is stored and the Ref is detached, so its background work cannot
        // write back; a value set during the build is discarded.
        building_.erase(&provider);
        pending_.erase(&provider);
        ref->container_ = nullptr;
        // Undo the dependency edges the failed build recorded.
        for (auto &[other, otherEntry] : entries_)
            if (otherEntry.dependents.erase(&provider))
                noteUnused(other);
        throw;
    }
    building_.erase(&provider);
    // A setSelf made during the build, which setValue parks in pending_, wins over the factory's
    // returned value.
    if (auto p = pending_.find(&provider); p != pending_.end()) {
        value = std::move(p->second);
        pending_.erase(p);
    }
    // A value kept by reload is offered to carryOver, so the new value can reuse it.
    if (auto p = previous_.find(&provider); p != previous_.end()) {
        value = provider.carryOver(std::move(value), p->second);
        previous_.erase(p);
    }
    if (provider.isAutoDispose()) {
        // A value only read, never listened to nor watched, goes on the next turn of the event loop.
        std::weak_ptr<ProviderContainer *> weak = self_;
        postToEventLoop([weak, p = &provider]() {
            if (auto self = weak.lock()) {
                (*self)->noteUnused(p);
                (*self)->disposeUnused();
            }
        });
    }

    Entry &entry = entries_[&provider];
    entry.value = std::move(value);
    entry.ref = ref;
    entry.order = ++nextOrder_;
    // Dependencies are recovered from the edges that addDependency already put on other entries,
    // since this entry did not exist while it was building.
    for (auto &[other, otherEntry] : entries_)
        if (otherEntry.dependents.count(&provider))
            entry.dependencies.insert(other);
    for (const auto &observer : observers_)
        observer->didAddProvider(provider, provider.describe(entry.value));
    return entry.value;
}

void ProviderContainer::addDependency(const ProviderBase *dependent, const ProviderBase *dependency)
{
    if (dependent == dependency)
        throw std::logic_error("ProviderContainer: a provider cannot watch itself");
    // The dependency may not exist yet; read() builds it, the edge is kept on the dependency's entry.
    (void)valueOf(*dependency);
    // The edge always goes on the dependency's side; the dependent's side is set here only if its
    // entry exists, otherwise valueOf recovers it after the build.
    entries_[dependency].dependents.insert(dependent);
    if (auto it = entries_.find(dependent); it != entries_.end())
        it->second.dependencies.insert(dependency);
}

Subscription ProviderContainer::addListener(const ProviderBase &provider,
                                            std::function<void(const std::any &)> listener, bool fireImmediately)
{
    // The batch holds back the sweep, so a value built for this subscription is not torn down
    // before the listener is attached.
    Batch batch(*this);
    // A copy: the listener may invalidate the provider while it runs.
    const std::any value = valueOf(provider);
    if (fireImmediately) {
        listener(value);
        (void)valueOf(provider); // rebuilt if the listener invalidated it
    }
    const quint64 id = ++nextListenerId_;
    entries_[&provider].listeners.emplace(id, std::move(listener));
    std::weak_ptr<ProviderContainer *> container = self_;
    // The unsubscribe keeps only a weak handle, so cancelling after the container is destroyed
    // does nothing; losing a listener makes an auto-dispose provider a sweep candidate.
    return Subscription([container, p = &provider, id]() {
        auto self = container.lock();
        if (!self)
            return;
        ProviderContainer &c = **self;
        Batch batch(c);
        if (auto it = c.entries_.find(p); it != c.entries_.end() && it->second.listeners.erase(id))
            c.noteUnused(p);
    });
}

void ProviderContainer::setValue(const ProviderBase *provider, std::any value)
{
    if (disposed_)
        return;
    // During the provider's own build the value is parked, and valueOf uses it in place of the
    // factory result.
    if (building_.count(provider)) {
        pending_[provider] = std::move(value);
        return;
    }
    Batch batch(*this);
    auto it = entries_.find(provider);
    if (it == entries_.end())
        return;
    value = provider->carryOver(std::move(value), it->second.value);
    // Equal values after carryOver change nothing: observers, dependents and listeners are left
    // alone.
    if (provider->sameValue(it->second.value, value))
        return;
    const QString oldText = provider->describe(it->second.value);
    it->second.value = std::move(value);
    for (const auto &observer : observers_)
        observer->didUpdateProvider(*provider, oldText, provider->describe(it->second.value));

    // Dependents were built from the old value: dispose them (rebuilt on next use, or now when listened).
    Relisten relisten;
    // Copied and cleared before the loop, because disposing each dependent edits the dependents
    // sets of its dependencies, this entry's included.
    const auto dependents = it->second.dependents;
    it->second.dependents.clear();
    for (const auto *dependent : dependents)
        disposeEntry(dependent, relisten, Previous::keep);
    // This provider's listeners run first, then the listened dependents are rebuilt and notified.
    notifyListeners(provider);
    rebuildListened(std::move(relisten));
}

void ProviderContainer::invalidate(const ProviderBase &provider) { invalidate(provider, Previous::drop); }

void ProviderContainer::reload(const ProviderBase &provider) { invalidate(provider, Previous::keep); }

void ProviderContainer::invalidate(const ProviderBase &provider, Previous previous)
{
    auto it = entries_.find(&provider);
    if (it == entries_.end())
        return;
    Batch batch(*this);
    Relisten relisten;
    // An override keeps its value; only what was built from it goes.
    if (it->second.overridden) {
        // An override has no factory to rebuild from: only its dependents go.
        const auto dependents = it->second.dependents;
        it->second.dependents.clear();
        for (const auto *dependent : dependents)
            disposeEntry(dependent, relisten, previous);
    } else {
        disposeEntry(&provider, relisten, previous);
    }
    rebuildListened(std::move(relisten));
}

void ProviderContainer::noteUnused(const ProviderBase *provider)
{
    if (provider->isAutoDispose())
        unusedCandidates_.insert(provider);
}

void ProviderContainer::disposeUnused()
{
    // Reentrant calls return at once. The depth bump defers the sweeps of nested batches, and
    // candidates added during the loop are picked up by this same loop.
    if (batchDepth_ > 0 || disposingUnused_ || disposed_)
        return;
    disposingUnused_ = true;
    ++batchDepth_;
    while (!unusedCandidates_.empty() && !disposed_) {
        const ProviderBase *provider = *unusedCandidates_.begin();
        unusedCandidates_.erase(unusedCandidates_.begin());
        auto it = entries_.find(provider);
        // Skips anything still in use: an override, a value with listeners or dependents, or one
        // still being built.
        if (it == entries_.end() || it->second.overridden || !it->second.listeners.empty()
            || !it->second.dependents.empty() || building_.count(provider))
            continue;
        Relisten relisten;
        disposeEntry(provider, relisten, Previous::drop);
        rebuildListened(std::move(relisten));
    }
    --batchDepth_;
    disposingUnused_ = false;
}

void ProviderContainer::disposeEntry(const ProviderBase *provider, Relisten &relisten, Previous previous)
{
    auto it = entries_.find(provider);
    if (it == entries_.end() || it->second.overridden)
        return;
    // The entry is moved out and erased first, so disposers and observers that run below see the
    // provider as gone, and a read from them rebuilds it.
    Entry entry = std::move(it->second);
    entries_.erase(it);
    // The previous value is kept only for reload and only by providers that ask for it; anything
    // else clears a stale kept value.
    if (previous == Previous::keep && provider->keepsPrevious())
        previous_[provider] = entry.value;
    else
        previous_.erase(provider);
    // Each dependency loses this edge and, if it is auto-dispose, becomes a sweep candidate.
    for (const auto *dependency : entry.dependencies) {
        if (auto d = entries_.find(dependency); d != entries_.end()) {
            d->second.dependents.erase(provider);
            noteUnused(dependency);
        }
    }
    // Dependents go first (as on container disposal): their disposers may still use this value.
    for (const auto *dependent : entry.dependents)
        disposeEntry(dependent, relisten, previous);
    if (entry.ref) {
        // Disposers run in reverse registration order, after container_ has been cleared, so they
        // cannot read through this Ref.
        auto disposers = std::move(entry.ref->disposers_);
        entry.ref->container_ = nullptr;
        for (auto d = disposers.rbegin(); d != disposers.rend(); ++d)
            runDispatched(*d);
    }
    for (const auto &observer : observers_)
        observer->didDisposeProvider(*provider);
    // A listened value is rebuilt once the whole cascade is disposed, so its listeners see the new value.
    if (!entry.listeners.empty() && !disposed_)
        relisten.emplace_back(provider, std::move(entry.listeners));
}

// Rebuilds each listened value, then merges its listeners with any that subscribed during the
// rebuild; notifications wait until every rebuild is done. A failed rebuild is logged and its
// listeners are dropped.
void ProviderContainer::rebuildListened(Relisten relisten)
{
    std::vector<const ProviderBase *> rebuilt;
    for (auto &[provider, listeners] : relisten) {
        if (disposed_)
            return;
        try {
            (void)valueOf(*provider);
            auto &target = entries_[provider].listeners;
            target.merge(listeners);
            rebuilt.push_back(provider);
        } catch (const std::exception &e) {
            AppLogger::e(QStringLiteral("ProviderContainer: rebuilding ") + provider->displayName() + QStringLiteral(" failed"),
                         QString::fromUtf8(e.what()));
        }
    }
    for (const auto *p : rebuilt)
        notifyListeners(p);
}

void ProviderContainer::notifyListeners(const ProviderBase *provider)
{
    auto it = entries_.find(provider);
    if (it == entries_.end())
        return;
    // Value and listeners are copied, so a listener that changes or disposes the provider does not
    // disturb this loop.
    const std::any value = it->second.value;
    const auto listeners = it->second.listeners;
    for (const auto &[id, listener] : listeners) {
        // A listener cancelled by an earlier one (or the value disposed meanwhile) is not called any more.
        auto live = entries_.find(provider);
        if (disposed_ || live == entries_.end() || !live->second.listeners.count(id))
            continue;
        runDispatched([&]() { listener(value); });
    }
}

void ProviderContainer::dispose()
{
    if (disposed_)
        return;
    // Set first: from here reads throw, setValue is ignored and disposeEntry schedules no
    // rebuilds.
    disposed_ = true;
    std::vector<std::pair<quint64, const ProviderBase *>> order;
    for (const auto &[p, entry] : entries_)
        order.emplace_back(entry.order, p);
    // Descending creation order, so with an override at 1 and built values at 2 and 3, value 3
    // goes first and the override is erased last.
    std::sort(order.begin(), order.end(), [](auto &a, auto &b) { return a.first > b.first; });
    Relisten ignored;
    for (const auto &[_, p] : order) {
        auto it = entries_.find(p);
        if (it == entries_.end())
            continue;
        // Cleared so that nothing is notified or rebuilt during teardown.
        it->second.listeners.clear();
        if (it->second.overridden) {
            entries_.erase(it);
            continue;
        }
        disposeEntry(p, ignored, Previous::drop);
    }
    entries_.clear();
    previous_.clear();
    unusedCandidates_.clear();
}
