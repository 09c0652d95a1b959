#pragma once

// The application's one local database: the file "db.sqlite" in the user's Documents folder, schema
// version 14, opened on first use on a background thread that owns the only SQLite connection. Every
// call from the UI thread is a task that never blocks it. Live queries are ValueStreams that re-read
// after every committed change of a table they read; their watchers are told on the UI thread.

#include "app/core/db/background_connection.h"
#include "app/core/db/db_call.h"
#include "app/core/db/db_session.h"
#include "app/core/utils/stream.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

// The tables and data-access objects are declared here only: a caller includes the header of the ones it
// uses (app/core/db/tables/, app/core/db/daos/), so a unit does not compile every table to reach one.
class Users;
class ZunoProgress;
class ZunoLevelProgress;
class MathsProgress;
class NinjaProgress;
class DailyStreak;
class QuizAttempts;
class MatchHistory;
class NinjaConfigTable;
class UserDao;
class MathsDao;
class NinjaDao;
class StreakDao;
class QuizDao;
class ZunoDao;
class MatchHistoryDao;
class NinjaConfigDao;
class TableInfo;

class AppDatabase {
public:
    static constexpr int schemaVersion = 14;

    // The file "db.sqlite" directly in the Documents folder. Touches no file until the first statement.
    AppDatabase();
    // The same at another path (tests, tools).
    explicit AppDatabase(QString filePath);
    // Finishes queued statements and closes the file.
    ~AppDatabase();
    AppDatabase(const AppDatabase &) = delete;
    AppDatabase &operator=(const AppDatabase &) = delete;

    // The Documents folder joined with "db.sqlite" (created when missing, on opening).
    static QString defaultFilePath();
    const QString &filePath() const { return filePath_; }

    // Table descriptors, in registration order.
    const Users &users() const;
    const ZunoProgress &zunoProgress() const;
    const ZunoLevelProgress &zunoLevelProgress() const;
    const MathsProgress &mathsProgress() const;
    const NinjaProgress &ninjaProgress() const;
    const DailyStreak &dailyStreak() const;
    const QuizAttempts &quizAttempts() const;
    const MatchHistory &matchHistory() const;
    const NinjaConfigTable &ninjaConfigTable() const;
    std::vector<const TableInfo *> allTables() const;

    UserDao &userDao();
    MathsDao &mathsDao();
    NinjaDao &ninjaDao();
    StreakDao &streakDao();
    QuizDao &quizDao();
    ZunoDao &zunoDao();
    MatchHistoryDao &matchHistoryDao();
    NinjaConfigDao &ninjaConfigDao();

    // Runs `job(DbSession &)` on the database thread, after the opening; yields its result or throws its
    // error (DatabaseException for the database's own). The job must not capture UI objects.
    template <typename F>
    auto run(F job) -> QCoro::Task<std::invoke_result_t<F &, DbSession &>>
    {
        using R = std::invoke_result_t<F &, DbSession &>;
        // A named awaitable: g++ 12 can corrupt a non-trivial temporary built inside a co_await expression.
        DbCall<R> call(*connection_, resumeContext_, std::function<R(DbSession &)>(std::move(job)));
        co_return co_await call;
    }

    // The same inside one transaction: every statement of `job` commits together or not at all, and
    // statements of other callers wait until it has ended.
    template <typename F>
    auto transaction(F job) -> QCoro::Task<std::invoke_result_t<F &, DbSession &>>
    {
        return run([job = std::move(job)](DbSession &session) mutable { return session.transaction([&]() { return job(session); }); });
    }

    // A live query: `query` runs now and again after every committed change of one of `tables`; each
    // result is added to the stream (an exception becomes an error event, and the stream stays open).
    // A watch ends at the first change after its stream has no listener left, so listen right away.
    template <typename T>
    ValueStream<T> watch(QSet<QString> tables, std::function<T(DbSession &)> query)
    {
        ValueStream<T> stream;
        auto queued = std::make_shared<std::atomic<bool>>(false);
        QObject *context = context_.get();
        auto reread = [connection = connection_.get(), stream, query = std::move(query), queued, context]() {
            if (queued->exchange(true))
                return; // a re-read that has not started yet will see this change too
            connection->post([stream, query, queued, context](DbSession *session, std::exception_ptr unusable)
                                 -> std::function<void()> {
                queued->store(false);
                std::variant<T, StreamError> result = StreamError{};
                try {
                    if (unusable)
                        std::rethrow_exception(unusable);
                    result = query(*session);
                } catch (const std::exception &e) {
                    result = StreamError{QString::fromUtf8(e.what()), std::current_exception()};
                } catch (...) {
                    result = StreamError{QStringLiteral("Unknown error"), std::current_exception()};
                }
                QMetaObject::invokeMethod(
                    context,
                    [stream, result = std::move(result)]() mutable {
                        if (auto *value = std::get_if<T>(&result))
                            stream.add(std::move(*value));
                        else
                            stream.addError(std::get<StreamError>(result));
                    },
                    Qt::QueuedConnection);
                return {};
            });
        };
        watchers_.emplace(++nextWatcherId_,
                          Watcher{std::move(tables), [stream]() { return stream.hasListeners(); }, reread});
        reread();
        return stream;
    }

    // Empties every table in one transaction and puts the default rows back (maths, Raduza Dired and
    // streak totals, and the tuning row 1). A failure leaves every table as it was.
    QCoro::Task<void> clearAllData();

    // Ends the background connection after the statements queued so far; later statements fail.
    QCoro::Task<void> close();

    // The week key "YYYY-Www" of `date`: weeks start on Monday, week 1 holds 4 January, and the year is
    // always the date's own calendar year (so early January can be week 00 and late December week 53).
    // Not the ISO week: the backend keys weeks by exactly this.
    static QString currentWeekId(const QDateTime &date);

private:
    struct Watcher {
        QSet<QString> tables;
        std::function<bool()> listened;
        std::function<void()> reread;
    };

    void tablesChanged(const QSet<QString> &tables);

    QString filePath_;
    // The table descriptors and the data-access objects (defined beside the constructor).
    struct Parts;
    std::unique_ptr<Parts> parts_;

    std::map<quint64, Watcher> watchers_;
    quint64 nextWatcherId_ = 0;

    // Receives what the database thread hands to the UI thread; outlives the connection (declared first).
    std::unique_ptr<QObject> context_;
    // Resumes the callers of run() on the UI thread. Shared with every pending call, so that a call still
    // queued when the database goes away resumes (with its result or error) instead of hanging.
    std::shared_ptr<QObject> resumeContext_;
    std::unique_ptr<BackgroundConnection> connection_;
};
