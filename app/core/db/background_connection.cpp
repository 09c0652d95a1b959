/*
 * Runs database jobs on one thread that starts lazily. post() queues a job under the mutex and
 * starts the thread with the first job. loop() pops jobs in order, opens the file once before the
 * first ordinary job, and reports changed tables before each job's continuation runs. close()
 * queues a final job that drops the session and closes the file, and sets closing_ so that post()
 * refuses later jobs on the caller's thread. The mutex guards jobs_, closing_ and thread_; the
 * connection state is touched only from loop().
 */
#include "app/core/db/background_connection.h"

BackgroundConnection::BackgroundConnection(PathResolver resolvePath, Opener opener, ChangeNotifier notifier,
                                           OpenFailureHandler onOpenFailure)
    : resolvePath_(std::move(resolvePath)), opener_(std::move(opener)), notifier_(std::move(notifier)),
      onOpenFailure_(std::move(onOpenFailure))
{
}

BackgroundConnection::~BackgroundConnection()
{
    // close() must come before join(): without the close job in the queue, loop() would wait on
    // the condition forever and wait() would never return.
    close();
    join();
}

void BackgroundConnection::post(Job job)
{
    std::unique_lock lock(mutex_);
    if (closing_) {
        lock.unlock();
        // Refused jobs still complete, with the error, and without touching the thread.
        auto finish = job(nullptr, std::make_exception_ptr(DatabaseException(QStringLiteral("The database is closed"))));
        if (finish)
            finish();
        return;
    }
    jobs_.push_back(std::move(job));
    if (!thread_) {
        // The thread (and with it the file) starts with the first job, never earlier.
        thread_.reset(QThread::create([this]() { loop(); }));
        thread_->setObjectName(QStringLiteral("AppDatabase"));
        thread_->start();
    }
    wake_.notify_one();
}

QFuture<void> BackgroundConnection::close()
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    std::unique_lock lock(mutex_);
    // There is nothing to close when no job ever started the thread, or when close() already ran,
    // so the future is finished at once.
    if (closing_ || !thread_) {
        closing_ = true;
        lock.unlock();
        promise->finish();
        return future;
    }
    jobs_.push_back([this, promise](DbSession *, std::exception_ptr) -> std::function<void()> {
        session_.reset();
        connection_.close();
        return [promise]() { promise->finish(); };
    });
    closing_ = true;
    wake_.notify_one();
    return future;
}

void BackgroundConnection::join()
{
    if (thread_)
        thread_->wait();
}

void BackgroundConnection::openIfNeeded()
{
    if (openAttempted_)
        return;
    openAttempted_ = true;
    QString path;
    try {
        path = resolvePath_();
        connection_.open(path);
        opener_(connection_);
        session_ = std::make_unique<DbSession>(connection_);
    } catch (...) {
        unusable_ = std::current_exception();
        connection_.close();
        if (onOpenFailure_)
            onOpenFailure_(path, unusable_);
    }
}

void BackgroundConnection::loop()
{
    for (;;) {
        Job job;
        bool last = false;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this]() { return !jobs_.empty(); });
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Only the close job can be last: it is queued under the same lock that sets closing_,
            // and post() queues nothing after that.
            last = closing_ && jobs_.empty();
        }
        std::function<void()> finish;
        if (last) {
            // The close job: no opening for it.
            finish = job(session_.get(), unusable_);
        } else {
            openIfNeeded();
            // Once the opening has failed, session_ stays null and every later job gets the stored
            // error.
            finish = job(session_.get(), session_ ? nullptr : unusable_);
        }
        if (session_ && notifier_) {
            QSet<QString> changed = session_->takeChangedTables();
            if (!changed.isEmpty())
                notifier_(std::move(changed));
        }
        if (finish)
            finish();
        if (last)
            return;
    }
}
