/*
 * A gtest fixture for Zuno tests that gives each test a database file in a temporary directory, a
 * counting play recorder and one fake clock. Providers reach these through a container built on
 * first use, with the database and recorder overridden, all under the fake time. Helpers run raw
 * SQL, read a single value and wait for queued database work, each blocking through runTask.
 */
#pragma once

#include "app/core/db/app_database.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/play_recorder_provider.h"
#include "app/features/games/zuno/presentation/providers/zuno_providers.h"
#include "tests/support/counting_play_recorder.h"
#include "tests/support/fake_time.h"
#include "tests/support/on_fake_time.h"
#include "tests/support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A temporary database, one fake time and a container whose streak and sync go to a counting recorder.
class ZunoFixture : public ::testing::Test {
protected:
    void SetUp() override { resetStore(); }
    void TearDown() override
    {
        // The container goes first so no provider still holds the database when it is closed.
        container_.reset();
        if (db)
            runTask(db->close());
    }

    // A fresh database, recorder and container.
    void resetStore()
    {
        container_.reset();
        if (db)
            runTask(db->close());
        // Replacing the directory removes the old one only after its database was closed above.
        dir_ = std::make_unique<QTemporaryDir>();
        db = std::make_shared<AppDatabase>(dir_->filePath(QStringLiteral("db.sqlite")));
        recorder = std::make_shared<CountingPlayRecorder>();
    }

    ProviderContainer &container()
    {
        // Built lazily, so a container made after resetStore binds the new database and recorder.
        if (!container_)
            container_ = std::make_unique<ProviderContainer>(onFakeTime(time, {
                overrideWithValue(databaseProvider, db),
                overrideWithValue(playRecorderProvider, std::shared_ptr<PlayRecorder>(recorder)),
            }));
        return *container_;
    }

    // Waits for every database job queued so far and for its resumption.
    void settle()
    {
        runTask(db->run([](DbSession &) {}));
        FakeTime::flush();
    }
    void exec(const char *sql)
    {
        const QString text = QString::fromUtf8(sql);
        runTask(db->run([text](DbSession &s) { s.execute(text, {}, {QStringLiteral("zuno_progress"), QStringLiteral("zuno_level_progress")}); }));
    }
    // The column "v" of the first row of `sql`.
    qint64 scalar(const char *sql)
    {
        const QString text = QString::fromUtf8(sql);
        return runTask(db->run([text](DbSession &s) {
            const auto rows = s.select(text);
            // Returns -1 when the query yields no rows.
            return rows.empty() ? qint64(-1) : SqlCodec<qint64>::read(rows.front().value(QStringLiteral("v")), QStringLiteral("v"));
        }));
    }

    // Not touched by resetStore, so fake time carries across store resets.
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<CountingPlayRecorder> recorder;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ProviderContainer> container_;
};
