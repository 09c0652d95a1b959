#pragma once

#include "app/core/utils/failure.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// The frame around an operation started from a button: busy report, a blocking progress card, the failure's
// message in an error snack bar, and whether it worked.
class AsyncActionHelper {
public:
    using StateChange = std::function<void(bool busy)>;

    // True when `action` yielded a value. A Failure shows its message, a thrown error its text (only while
    // `context` still exists); the card goes in every case, and `onStateChange` gets false only when
    // `context` still exists.
    template <typename T>
    static QCoro::Task<bool> runAsync(QWidget *context, std::function<QCoro::Task<Result<T>>()> action, QString loadingText,
                                      StateChange onStateChange = {})
    {
        auto outcome = [action = std::move(action)]() -> QCoro::Task<std::optional<Failure>> {
            QCoro::Task<Result<T>> task = action();
            const Result<T> result = co_await std::move(task);
            if (result)
                co_return std::nullopt;
            co_return result.error();
        };
        return run(QPointer<QWidget>(context), std::move(outcome), std::move(loadingText), std::move(onStateChange));
    }

private:
    static QCoro::Task<bool> run(QPointer<QWidget> context, std::function<QCoro::Task<std::optional<Failure>>()> action,
                                 QString loadingText, StateChange onStateChange);
};
