#pragma once

#include "app/core/db/app_database.h"
#include "app/core/db/sqlite_connection.h"
#include "tests/support/fake_time.h"
#include "tests/support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A database file in a fresh temporary folder, and direct access to the file for checks.
class DbFileTest : public ::testing::Test {
protected:
    QString path() const { return dir_.filePath(QStringLiteral("db.sqlite")); }
    std::unique_ptr<AppDatabase> openDb() { return std::make_unique<AppDatabase>(path()); }

    // Runs one statement on a separate connection to the file (as a second reader would).
    std::vector<SqlRow> raw(const QString &sql, const std::vector<SqlValue> &params = {})
    {
        SqliteConnection c;
        c.open(path());
        return c.query(sql, params);
    }
    qint64 rawInt(const QString &sql)
    {
        const auto rows = raw(sql);
        return rows.empty() ? -1 : std::get<qint64>(rows.front().begin().value());
    }

    // Lets the database thread finish what is queued and delivers what it posted back.
    static void settle(AppDatabase &db)
    {
        runTask(db.run([](DbSession &) { return 0; }));
        runTask(db.run([](DbSession &) { return 0; }));
        FakeTime::flush();
    }

    QTemporaryDir dir_;
};
