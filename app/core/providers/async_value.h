#pragma once

#include <QString>

#include <optional>
#include <variant>

// The state of a value that arrives later: loading, an error, or data.
template <typename T>
class AsyncValue {
public:
    struct Loading {
        bool operator==(const Loading &) const = default;
    };
    struct Error {
        QString message;
        bool operator==(const Error &) const = default;
    };

    static AsyncValue loading() { return AsyncValue(Loading{}); }
    static AsyncValue error(QString message) { return AsyncValue(Error{std::move(message)}); }
    static AsyncValue data(T value) { return AsyncValue(std::move(value)); }

    bool isLoading() const { return std::holds_alternative<Loading>(state_); }
    bool hasError() const { return std::holds_alternative<Error>(state_); }
    bool hasData() const { return std::holds_alternative<T>(state_); }
    const T &value() const { return std::get<T>(state_); }
    std::optional<T> valueOrNull() const { return hasData() ? std::optional<T>(value()) : std::nullopt; }
    QString errorMessage() const { return hasError() ? std::get<Error>(state_).message : QString(); }

    bool operator==(const AsyncValue &) const = default;

private:
    explicit AsyncValue(std::variant<Loading, Error, T> state) : state_(std::move(state)) {}
    std::variant<Loading, Error, T> state_;
};
