#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

// Whether the owner of a piece of asynchronous work still exists. A coroutine copies a token before its first
// co_await and checks it after each one, before it touches its owner:
//     const LivenessToken alive = liveness_.token();
//     const auto reply = co_await ...;
//     if (!alive) co_return;
// Tokens are cheap values; they never keep their owner alive.
class LivenessToken {
public:
    // A token that is never alive.
    LivenessToken() = default;
    // Follows a QObject: alive until it is destroyed.
    explicit LivenessToken(const QObject *object) : m_object(object), m_followsObject(true) {}

    bool alive() const { return m_followsObject ? !m_object.isNull() : !m_flag.expired(); }
    explicit operator bool() const { return alive(); }

private:
    friend class LivenessGuard;
    explicit LivenessToken(std::weak_ptr<const char> flag) : m_flag(std::move(flag)) {}
    std::weak_ptr<const char> m_flag;
    QPointer<const QObject> m_object;
    bool m_followsObject = false;
};

// Owned by an object whose coroutines outlive a co_await: every token it gave out dies with it. Declare it as
// the owner's last member, so it dies before any member that the awaiting code would touch.
class LivenessGuard {
public:
    LivenessGuard() = default;
    LivenessGuard(const LivenessGuard &) = delete;
    LivenessGuard &operator=(const LivenessGuard &) = delete;

    LivenessToken token() const { return LivenessToken(std::weak_ptr<const char>(m_flag)); }
    // Ends every token given out so far while the owner lives on: work started before this finds itself
    // superseded at its next check.
    void revoke() { m_flag = std::make_shared<const char>(0); }

private:
    std::shared_ptr<const char> m_flag = std::make_shared<const char>(0);
};
