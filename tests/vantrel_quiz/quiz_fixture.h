/*
 * Builds the data stack that every weekly-quiz test shares, on top of SignedInBackend, which
 * supplies api, time, db, prefs, network, server, onDb and runTask. A remote data source over the
 * API client feeds the repository. A TimeService backed by an SNTP client on the in-process server
 * is synced before any test body runs. Helpers read the quiz_attempts table directly and the
 * current week's attempt through the DAO.
 */
#pragma once

#include "app/core/db/daos/quiz_dao.h"
#include "app/core/network/sntp_client.h"
#include "app/core/network/time_service.h"
#include "app/features/games/vantrel_quiz/data/datasources/quiz_remote_data_source.h"
#include "app/features/games/vantrel_quiz/data/repositories/quiz_repository_impl.h"
#include "tests/support/counting_play_recorder.h"
#include "tests/support/fake_sntp_server.h"
#include "tests/support/signed_in_backend.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

// The weekly quiz's world: the fake backend on 127.0.0.1, a real database file, preferences, one fake clock,
// a network-time server that answers, hand-set reachability and a counting play recorder.
class QuizFixture : public ::testing::Test, protected SignedInBackend {
protected:
    QuizFixture()
    {
        remote = std::make_shared<QuizRemoteDataSource>(api);
        repository = std::make_shared<QuizRepositoryImpl>(remote);
        timeService = std::make_shared<TimeService>(
            time, std::make_shared<SntpClient>(QStringLiteral("127.0.0.1"), sntp.port(), time));
        // Syncing here means every test's timeService->now() is already network-corrected. The log
        // is then cleared so lines written during sync do not show up in tests' log checks.
        runTask(timeService->syncTime());
        LogCapture::clear();
    }

    // Reads COUNT(*) as the qint64 in the first column of the first result row.
    qint64 rowCount()
    {
        return onDb([](DbSession &s) {
            return std::get<qint64>(s.select(QStringLiteral("SELECT COUNT(*) FROM quiz_attempts")).front().begin().value());
        });
    }
    // Asks the DAO for the attempt belonging to the week of the synced time, and returns nothing
    // if there is none.
    std::optional<QuizAttempt> thisWeeksRow() { return runTask(db->quizDao().getThisWeeksAttempt(timeService->now())); }
    QString weekNow() const { return AppDatabase::currentWeekId(timeService->now()); }

    // Declared before timeService, so the server exists by the time the constructor body reads its
    // port.
    FakeSntpServer sntp;
    std::shared_ptr<CountingPlayRecorder> recorder = std::make_shared<CountingPlayRecorder>();
    std::shared_ptr<QuizRemoteDataSource> remote;
    std::shared_ptr<QuizRepository> repository;
    std::shared_ptr<TimeService> timeService;
};
