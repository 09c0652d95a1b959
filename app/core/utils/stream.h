#pragma once

// Streams of events. Delivery order rule of the whole application:
//  - a Stream<T> / ValueStream<T> event is delivered on the NEXT turn of the UI thread's event loop, in the
//    order it was added, to the listeners that were subscribed when it was added and still are at delivery;
//  - a notifier's state change (a QObject signal such as stateChanged) is delivered synchronously.
// Later guarantees (session teardown order, socket event order) depend on this; keep to it.

#include "app/core/utils/event_dispatch.h"
#include "app/core/utils/subscription.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The error a stream can carry.
struct StreamError {
    QString message;
    std::exception_ptr exception;
};

template <typename T>
class Stream {
public:
    using DataHandler = std::function<void(const T &)>;
    using ErrorHandler = std::function<void(const StreamError &)>;

    Stream() : state_(std::make_shared<State>()) {}
    virtual ~Stream() = default;

    // Listens until the returned subscription is destroyed or cancelled.
    [[nodiscard]] Subscription listen(DataHandler onData, ErrorHandler onError = {}) const
    {
        const quint64 id = ++state_->nextId;
        state_->listeners.emplace(id, Listener{std::move(onData), std::move(onError)});
        if (state_->value) {
            postTo({id}, [value = *state_->value](const Listener &l) {
                if (l.onData)
                    l.onData(value);
            });
        }
        onListen(id);
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id]() {
            if (auto s = weak.lock())
                s->listeners.erase(id);
        });
    }

    void add(T value)
    {
        if (state_->holdsValue)
            state_->value = value;
        post([value = std::move(value)](const Listener &l) { if (l.onData) l.onData(value); });
    }
    void addError(StreamError error)
    {
        post([error = std::move(error)](const Listener &l) { if (l.onError) l.onError(error); });
    }
    bool hasListeners() const { return !state_->listeners.empty(); }
    int listenerCount() const { return static_cast<int>(state_->listeners.size()); }
    // What a new listener receives first: a ValueStream's current value (also through a copy of it as a
    // plain Stream); none for other streams.
    const std::optional<T> &heldValue() const { return state_->value; }

protected:
    struct Listener {
        DataHandler onData;
        ErrorHandler onError;
    };
    struct State {
        std::map<quint64, Listener> listeners;
        quint64 nextId = 0;
        // A ValueStream's current value lives here, in the state every copy shares, so that a copy made as a
        // plain Stream<T> (a factory returning Stream<T> by value) still replays it.
        bool holdsValue = false;
        std::optional<T> value;
    };

    virtual void onListen(quint64) const {}

    // Queues one delivery to the listeners present now; each is skipped if it unsubscribed meanwhile.
    void post(std::function<void(const Listener &)> deliver) const { postTo(snapshotIds(), std::move(deliver)); }
    void postTo(std::vector<quint64> ids, std::function<void(const Listener &)> deliver) const
    {
        std::weak_ptr<State> weak = state_;
        postToEventLoop([weak, ids = std::move(ids), deliver = std::move(deliver)]() {
            for (quint64 id : ids) {
                auto s = weak.lock();
                if (!s)
                    return;
                auto it = s->listeners.find(id);
                if (it == s->listeners.end())
                    continue;
                Listener copy = it->second; // a handler may cancel itself while running
                runDispatched([&]() { deliver(copy); });
            }
        });
    }
    std::vector<quint64> snapshotIds() const
    {
        std::vector<quint64> ids;
        ids.reserve(state_->listeners.size());
        for (const auto &[id, _] : state_->listeners)
            ids.push_back(id);
        return ids;
    }

    std::shared_ptr<State> state_;
};

// A stream with a current value that a new listener receives first (also on the next turn).
template <typename T>
class ValueStream : public Stream<T> {
public:
    ValueStream() { this->state_->holdsValue = true; }
    explicit ValueStream(T initial)
    {
        this->state_->holdsValue = true;
        this->state_->value = std::move(initial);
    }

    const std::optional<T> &value() const { return this->state_->value; }
};
