#pragma once

// The one SQLite connection of a database, owned by one background thread that runs jobs one at a
// time in the order they were posted. The file is opened (and its schema brought up to date) when the
// first job arrives; a failed opening fails that job and every later one with the same error.
// A job hands back what must run once the tables it changed were reported (see DbCall): watchers
// hear of a commit before its caller resumes.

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
