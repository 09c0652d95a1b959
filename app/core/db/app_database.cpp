/*
 * Owns the descriptor and data-access object of every table, and builds a BackgroundConnection
 * from four callbacks: resolve the file path, migrate the schema on opening, report changed
 * tables, report a failed opening. Callbacks from the database thread reach the UI thread only as
 * queued calls on context_. tablesChanged hands each committed change to the watchers registered
 * by watch(), dropping those nobody listens to. clearAllData and close wrap the connection in
 * coroutine tasks, and currentWeekId is a separate week-key calculation.
 */
#include "app/core/db/app_database.h"

#include "app/core/db/tables/users.h"
#include "app/core/db/tables/zuno_progress.h"
#include "app/core/db/tables/zuno_level_progress.h"
#include "app/core/db/tables/maths_progress.h"
#include "app/core/db/tables/ninja_progress.h"
#include "app/core/db/tables/daily_streak.h"
#include "app/core/db/tables/quiz_attempts.h"
#include "app/core/db/tables/match_history.h"
#include "app/core/db/tables/ninja_config_table.h"
#include "app/core/db/daos/user_dao.h"
#include "app/core/db/daos/maths_dao.h"
#include "app/core/db/daos/ninja_dao.h"
#include "app/core/db/daos/streak_dao.h"
#include "app/core/db/daos/quiz_dao.h"
#include "app/core/db/daos/zuno_dao.h"
#include "app/core/db/daos/match_history_dao.h"
#include "app/core/db/daos/ninja_config_dao.h"
#include "app/core/db/schema_migrator.h"
#include "app/core/utils/app_logger.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>

namespace {
// Runs `fn` on the UI thread (the thread that owns `context`); AppLogger and streams live there.
void toUiThread(QObject *context, std::function<void()> fn)
{
    // The functor runs later, in the event loop of the thread that owns context, not inline on the
    // calling thread.
    QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
}
} // namespace

// Each data-access object is built with the database itself. The tables are declared before the
// objects, so they are constructed first and destroyed last.
struct AppDatabase::Parts {
    explicit Parts(AppDatabase &db)
        : userDao(db), mathsDao(db), ninjaDao(db), streakDao(db), quizDao(db), zunoDao(db), matchHistoryDao(db), ninjaConfigDao(db)
    {
    }

    Users users;
    ZunoProgress zunoProgress;
    ZunoLevelProgress zunoLevelProgress;
    MathsProgress mathsProgress;
    NinjaProgress ninjaProgress;
    DailyStreak dailyStreak;
    QuizAttempts quizAttempts;
    MatchHistory matchHistory;
    NinjaConfigTable ninjaConfigTable;

    UserDao userDao;
    MathsDao mathsDao;
    NinjaDao ninjaDao;
    StreakDao streakDao;
    QuizDao quizDao;
    ZunoDao zunoDao;
    MatchHistoryDao matchHistoryDao;
    NinjaConfigDao ninjaConfigDao;
};

AppDatabase::AppDatabase() : AppDatabase(QString()) {}

// The callbacks capture copies and the context pointer rather than members; only notify needs
// this, to reach tablesChanged.
AppDatabase::AppDatabase(QString filePath)
    : filePath_(std::move(filePath)), parts_(std::make_unique<Parts>(*this)), context_(std::make_unique<QObject>()),
      resumeContext_(new QObject, [](QObject *object) { object->deleteLater(); })
{
    QObject *context = context_.get();
    const QString configured = filePath_;
    auto resolve = [configured]() {
        const QString path = configured.isEmpty() ? defaultFilePath() : configured;
        const QString folder = QFileInfo(path).absolutePath();
        // mkpath also succeeds when the folder already exists; only a folder that cannot be
        // created throws.
        if (!QDir().mkpath(folder))
            throw DatabaseException(QStringLiteral("Could not create the folder %1").arg(folder));
        return path;
    };
    // Migration problems are logged through the UI thread, because AppLogger lives there.
    SchemaMigrator migrator(allTables(), [context](const QString &message, const QString &error) {
        toUiThread(context, [message, error]() { AppLogger::w(message + QStringLiteral(": ") + error); });
    });
    auto open = [migrator](SqliteConnection &connection) { migrator.migrate(connection); };
    // Queuing tablesChanged through context makes watchers_ change on the thread that owns
    // context.
    auto notify = [this, context](QSet<QString> tables) {
        toUiThread(context, [this, tables = std::move(tables)]() { tablesChanged(tables); });
    };
    auto failed = [context](const QString &path, std::exception_ptr error) {
        // The error text is taken out right away, so that only strings travel to the UI thread.
        const QString text = exceptionText(error);
        toUiThread(context, [path, text]() {
            // The file is left as it is: a damaged database is never deleted behind the learner's back.
            AppLogger::e(QStringLiteral("AppDatabase: Could not open the local database at %1; every database call will fail")
                             .arg(path.isEmpty() ? QStringLiteral("(unresolved path)") : path),
                         text);
        });
    };
    // Built last, once every callback has what it captures.
    connection_ = std::make_unique<BackgroundConnection>(resolve, open, notify, failed);
}

AppDatabase::~AppDatabase()
{
    // The explicit reset ends the connection before any other member is destroyed, while context_
    // and parts_ still exist.
    connection_.reset();
}

QString AppDatabase::defaultFilePath()
{
    // writableLocation gives an empty string when the folder cannot be determined.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        throw DatabaseException(QStringLiteral("The Documents folder could not be resolved"));
    return QDir::toNativeSeparators(QDir(documents).filePath(QStringLiteral("db.sqlite")));
}

const Users &AppDatabase::users() const { return parts_->users; }
const ZunoProgress &AppDatabase::zunoProgress() const { return parts_->zunoProgress; }
const ZunoLevelProgress &AppDatabase::zunoLevelProgress() const { return parts_->zunoLevelProgress; }
const MathsProgress &AppDatabase::mathsProgress() const { return parts_->mathsProgress; }
const NinjaProgress &AppDatabase::ninjaProgress() const { return parts_->ninjaProgress; }
const DailyStreak &AppDatabase::dailyStreak() const { return parts_->dailyStreak; }
const QuizAttempts &AppDatabase::quizAttempts() const { return parts_->quizAttempts; }
const MatchHistory &AppDatabase::matchHistory() const { return parts_->matchHistory; }
const NinjaConfigTable &AppDatabase::ninjaConfigTable() const { return parts_->ninjaConfigTable; }

UserDao &AppDatabase::userDao() { return parts_->userDao; }
MathsDao &AppDatabase::mathsDao() { return parts_->mathsDao; }
NinjaDao &AppDatabase::ninjaDao() { return parts_->ninjaDao; }
StreakDao &AppDatabase::streakDao() { return parts_->streakDao; }
QuizDao &AppDatabase::quizDao() { return parts_->quizDao; }
ZunoDao &AppDatabase::zunoDao() { return parts_->zunoDao; }
MatchHistoryDao &AppDatabase::matchHistoryDao() { return parts_->matchHistoryDao; }
NinjaConfigDao &AppDatabase::ninjaConfigDao() { return parts_->ninjaConfigDao; }

// The order follows the declaration order in Parts; migration and clearAllData both take this
// list.
std::vector<const TableInfo *> AppDatabase::allTables() const
{
    return {&parts_->users,        &parts_->zunoProgress, &parts_->zunoLevelProgress, &parts_->mathsProgress,   &parts_->ninjaProgress,
            &parts_->dailyStreak,  &parts_->quizAttempts, &parts_->matchHistory,      &parts_->ninjaConfigTable};
}

// A watcher without listeners is removed only when a change touches one of its tables; a watcher
// on tables that never change stays in the map.
void AppDatabase::tablesChanged(const QSet<QString> &tables)
{
    for (auto it = watchers_.begin(); it != watchers_.end();) {
        if (!it->second.tables.intersects(tables)) {
            ++it;
        } else if (!it->second.listened()) {
            // erase returns the next iterator, which keeps the loop valid while entries are
            // removed.
            it = watchers_.erase(it); // nobody listens any more
        } else {
            it->second.reread();
            ++it;
        }
    }
}

QCoro::Task<void> AppDatabase::clearAllData()
{
    // The captured pointers point into parts_, which lives as long as this database.
    std::vector<const TableInfo *> tables = allTables();
    const TableInfo *maths = &parts_->mathsProgress;
    const TableInfo *ninja = &parts_->ninjaProgress;
    const TableInfo *streak = &parts_->dailyStreak;
    const TableInfo *tuning = &parts_->ninjaConfigTable;
    // Not a coroutine: g++ 12 destroys lambda captures twice inside a co_await expression.
    return transaction([tables, maths, ninja, streak, tuning](DbSession &session) {
        for (const TableInfo *t : tables) {
            session.deleteWhere(*t);
            session.markChanged(t->actualTableName()); // watchers re-read even a table that was empty
        }
        // Each default row is inserted after every table has been emptied, inside the same
        // transaction.
        session.insert(*maths, {});
        session.insert(*ninja, {});
        session.insert(*streak, {});
        // insertOrIgnore with id 1 keeps exactly one tuning row, even if a row with that id is
        // somehow already there.
        session.insert(*tuning, {{QStringLiteral("id"), qint64(1)}}, InsertMode::insertOrIgnore);
    });
}

QCoro::Task<void> AppDatabase::close()
{
    // A named future: g++ 12 can corrupt a non-trivial temporary built inside a co_await expression.
    QFuture<void> closed = connection_->close();
    co_await closed;
}

QString AppDatabase::currentWeekId(const QDateTime &date)
{
    const int year = date.date().year();
    const QDateTime fourthOfJanuary(QDate(year, 1, 4), QTime(0, 0), Qt::LocalTime);
    const int weekday = fourthOfJanuary.date().dayOfWeek(); // Monday = 1 .. Sunday = 7
    // Elapsed time, not calendar days: the week turns at local midnight only while the UTC offset
    // equals the one of that Monday.
    const QDateTime weekOneStart = fourthOfJanuary.addSecs(-qint64(weekday - 1) * 86400);
    // Milliseconds times 1000, divided by a day in microseconds, equals whole days; 9.5 days
    // becomes 9, and -1.5 days becomes -1.
    const qint64 elapsedMicros = weekOneStart.msecsTo(date) * 1000;
    const qint64 days = elapsedMicros / 86400000000LL; // truncated towards zero
    // floor keeps negative days in week 0. For 2024-01-10, 4 January is a Thursday (4), so week
    // one starts on 1 January; 9 days gives floor(9/7) + 1 = 2, which is "2024-W02". For
    // 2021-01-01, 4 January is a Monday, so -3 days gives week 0, which is "2021-W00".
    const qint64 week = static_cast<qint64>(std::floor(static_cast<double>(days) / 7.0)) + 1;
    return QString::number(year) + QStringLiteral("-W") + QStringLiteral("%1").arg(week, 2, 10, QLatin1Char('0'));
}
