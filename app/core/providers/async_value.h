#pragma once

#include "app/core/utils/failure.h"

#include <QString>

#include <optional>
#include <type_traits>
#include <variant>

// The state of a value that arrives later: loading, an error (the Failure itself, with its kind, code and
// retry time), or data. While it loads again, or after a reload failed, it keeps the value it had before,
// so a screen can go on showing it under a spinner.
template <typename T>
class AsyncValue {
public:
    using ValueType = T;
    struct Loading {
        bool operator==(const Loading &) const = default;
    };
    struct Error {
        Failure failure;
        bool operator==(const Error &) const = default;
    };

    static AsyncValue loading() { return AsyncValue(Loading{}); }
    static AsyncValue error(Failure failure) { return AsyncValue(Error{std::move(failure)}); }
    // An error known only by its text: a ServerFailure with that message.
    static AsyncValue error(QString message) { return error(Failure::server(std::move(message))); }
    static AsyncValue data(T value) { return AsyncValue(std::move(value)); }

    bool isLoading() const { return std::holds_alternative<Loading>(state_); }
    bool hasError() const { return std::holds_alternative<Error>(state_); }
    bool hasData() const { return std::holds_alternative<T>(state_); }
    const T &value() const { return std::get<T>(state_); }
    // The data, none while loading or failed (see valueOrPrevious for the value of before).
    std::optional<T> valueOrNull() const { return hasData() ? std::optional<T>(value()) : std::nullopt; }
    const std::optional<Failure> failure() const
    {
        return hasError() ? std::optional<Failure>(std::get<Error>(state_).failure) : std::nullopt;
    }
    QString errorMessage() const { return hasError() ? std::get<Error>(state_).failure.message : QString(); }

    // Loading again while a value of before is kept.
    bool isRefreshing() const { return isLoading() && previous_.has_value(); }
    // The data; while loading or failed, the value of before; else none.
    std::optional<T> valueOrPrevious() const { return hasData() ? std::optional<T>(value()) : previous_; }
    // This state, keeping `older`'s value (its data, else the value it kept itself) when this one has none.
    AsyncValue withPrevious(const AsyncValue &older) const
    {
        AsyncValue copy = *this;
        if (!copy.hasData())
            copy.previous_ = older.valueOrPrevious();
        return copy;
    }

    bool operator==(const AsyncValue &) const = default;

private:
    explicit AsyncValue(std::variant<Loading, Error, T> state) : state_(std::move(state)) {}
    std::variant<Loading, Error, T> state_;
    std::optional<T> previous_;
};

template <typename T>
struct IsAsyncValue : std::false_type {};
template <typename T>
struct IsAsyncValue<AsyncValue<T>> : std::true_type {};
