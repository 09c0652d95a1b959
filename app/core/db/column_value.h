#pragma once

#include "app/core/db/sql_value.h"

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

// One field of a companion: absent (the write leaves the column alone) or present with a value. For a
// nullable column T is std::optional<X>, and a present std::nullopt writes SQL NULL.
template <typename T>
class ColumnValue {
public:
    using ValueType = T;

    ColumnValue() = default;
    template <typename U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, ColumnValue> && std::constructible_from<T, U &&>)
    ColumnValue(U &&value) : value_(T(std::forward<U>(value)))
    {
    }
    static ColumnValue absent() { return ColumnValue(); }

    bool present() const { return value_.has_value(); }
    // Only when present.
    const T &value() const { return *value_; }
    SqlValue toSql() const { return SqlCodec<T>::write(*value_); }

    bool operator==(const ColumnValue &other) const
    {
        if (present() != other.present())
            return false;
        return !present() || fieldEquals(*value_, *other.value_);
    }

private:
    std::optional<T> value_;
};

template <typename T>
struct IsColumnValue : std::false_type {};
template <typename T>
struct IsColumnValue<ColumnValue<T>> : std::true_type {};
