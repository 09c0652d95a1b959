#pragma once

// The one SQLite connection of a database, owned by one background thread that runs jobs one at a
// time in the order they were posted. The file is opened (and its schema brought up to date) when the
// first job arrives; a failed opening fails that job and every later one with the same error.
// Results come back as QFutures that the UI thread awaits; the tables a job changed are reported
// after it committed, before its future finishes.

#include "app/core/db/database_exception.h"
#include "app/core/db/db_session.h"

#include <QFuture>
#include <QPromise>
#include <QSet>
#include <QString>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

class BackgroundConnection {
public:
    // Runs on the database thread: where the file is (throws when it cannot be resolved).
    using PathResolver = std::function<QString()>;
    // Runs on the database thread right after the file opened: schema creation and upgrades.
    using Opener = std::function<void(SqliteConnection &)>;
    // Called on the database thread with the tables a job changed.
    using ChangeNotifier = std::function<void(QSet<QString>)>;
    // Called on the database thread when the opening failed, with the error.
    using OpenFailureHandler = std::function<void(const QString &path, std::exception_ptr)>;
    // A job gets the session, or the error that keeps the connection from working, and returns what
    // must run once the changes were reported (finishing its promise).
    using Job = std::function<std::function<void()>(DbSession *session, std::exception_ptr unusable)>;

    BackgroundConnection(PathResolver resolvePath, Opener opener, ChangeNotifier notifier,
                         OpenFailureHandler onOpenFailure);
    // Finishes the queued jobs, closes the file and joins the thread.
    ~BackgroundConnection();
    BackgroundConnection(const BackgroundConnection &) = delete;
    BackgroundConnection &operator=(const BackgroundConnection &) = delete;

    void post(Job job);

    template <typename R>
    QFuture<R> submit(std::function<R(DbSession &)> body)
    {
        auto promise = std::make_shared<QPromise<R>>();
        QFuture<R> future = promise->future();
        promise->start();
        post([promise, body = std::move(body)](DbSession *session, std::exception_ptr unusable) -> std::function<void()> {
            try {
                if (unusable)
                    std::rethrow_exception(unusable);
                if constexpr (std::is_void_v<R>)
                    body(*session);
                else
                    promise->addResult(body(*session));
            } catch (...) {
                promise->setException(std::current_exception());
            }
            return [promise]() { promise->finish(); };
        });
        return future;
    }

    // Closes the file after the jobs queued so far; later jobs fail. The returned future finishes
    // once the file is closed.
    QFuture<void> close();
    // Blocks until the thread has ended (after close()).
    void join();

private:
    void loop();
    void openIfNeeded();

    PathResolver resolvePath_;
    Opener opener_;
    ChangeNotifier notifier_;
    OpenFailureHandler onOpenFailure_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool closing_ = false;
    std::unique_ptr<QThread> thread_;

    // Owned by the database thread.
    SqliteConnection connection_;
    std::unique_ptr<DbSession> session_;
    bool openAttempted_ = false;
    std::exception_ptr unusable_;
};
