// Writes and reads built from table descriptors reuse prepared statements keyed by their shape. These
// cases pin what must not change with that: the rows written, the write check's errors, which rows a
// WHERE picks, and that every caller resumes.
#include "tests/db/db_test_support.h"

#include "app/core/db/database_exception.h"
#include "app/core/db/daos/user_dao.h"
#include "app/core/db/tables/match_history.h"
#include "app/core/db/tables/ninja_config_table.h"
#include "app/core/db/tables/quiz_attempts.h"

// Each test opens a fresh database file through DbFileTest's openDb.
class StatementShapesTest : public DbFileTest {
protected:
    void SetUp() override { db = openDb(); }
    std::unique_ptr<AppDatabase> db;

    // Reads one match_history row by id and joins its eight columns with '|', or returns "none"
    // when no row matches. This lets each case state a whole row as one string.
    QString matchRowText(const QString &id)
    {
        const auto rows = raw(QStringLiteral("SELECT id, game_type, opponent_name, opponent_avatar, result, player_score, "
                                             "xp_earned, sync_status FROM match_history WHERE id = ?"),
                              {id});
        if (rows.empty())
            return QStringLiteral("none");
        QStringList parts;
        for (const char *column : {"id", "game_type", "opponent_name", "opponent_avatar", "result", "player_score",
                                   "xp_earned", "sync_status"})
            parts << sqlValueText(rows.front().value(QLatin1String(column)));
        return parts.join(u'|');
    }
};

TEST_F(StatementShapesTest, ColumnOrderAndOddMapsWriteWhatTheySay)
{
    const MatchHistory *table = &db->matchHistory();
    struct Case {
        const char *name;
        ColumnMap columns;
        const char *expected;
    };
    // All three cases write to the same table with different column orders and sets. Columns not
    // given take their defaults: opponent_avatar and player_score NULL, xp_earned 0, sync_status
    // local_only. If a reused statement bound values by the wrong order, values would land under
    // the wrong columns and these strings would differ.
    const std::vector<Case> cases = {
        {"table order",
         {{"id", QStringLiteral("a")}, {"game_type", QStringLiteral("duel")}, {"opponent_name", QStringLiteral("Bo")},
          {"result", QStringLiteral("win")}},
         "a|duel|Bo|NULL|win|NULL|0|local_only"},
        {"reversed order",
         {{"result", QStringLiteral("loss")}, {"player_score", qint64(7)}, {"opponent_name", QStringLiteral("Cy")},
          {"game_type", QStringLiteral("race")}, {"id", QStringLiteral("b")}},
         "b|race|Cy|NULL|loss|7|0|local_only"},
        {"a present null on a nullable column",
         {{"id", QStringLiteral("c")}, {"opponent_avatar", SqlValue{}}, {"game_type", QStringLiteral("duel")},
          {"opponent_name", QStringLiteral("Di")}, {"result", QStringLiteral("tie")}},
         "c|duel|Di|NULL|tie|NULL|0|local_only"},
    };
    for (const Case &c : cases) {
        // runTask waits for the queued job. The lambda captures the map by value, so the job never
        // refers to the loop variable.
        runTask(db->run([table, columns = c.columns](DbSession &s) { return s.insert(*table, columns); }));
        // The id is the first entry, or the last one in the reversed case.
        const QString id = std::get<QString>(c.columns.front().first == QLatin1String("id") ? c.columns.front().second
                                                                                              : c.columns.back().second);
        EXPECT_EQ(matchRowText(id), QLatin1String(c.expected)) << c.name;
    }

    // The write check's failures keep their text and order.
    try {
        runTask(db->run([table](DbSession &s) {
            // Three faults at once: a null game_type, an unknown column "nope", and missing
            // opponent_name and result.
            return s.insert(*table, {{"id", QStringLiteral("f")}, {"game_type", SqlValue{}}, {"nope", qint64(1)}});
        }));
        FAIL() << "a bad write was accepted";
    } catch (const InvalidDataException &e) {
        // Four messages in one fixed order, alphabetical by column here, with both missing
        // required columns reported after the explicit faults.
        EXPECT_EQ(e.failures(), (QStringList{QStringLiteral("game_type: must not be null"),
                                             QStringLiteral("nope: no such column in match_history"),
                                             QStringLiteral("opponent_name: is required on insert"),
                                             QStringLiteral("result: is required on insert")}));
    }
    // The refused write added no row.
    EXPECT_EQ(matchRowText(QStringLiteral("f")), QStringLiteral("none"));
}

TEST_F(StatementShapesTest, ClientDefaultsAndRepeatedUpserts)
{
    const NinjaConfigTable *config = &db->ninjaConfigTable();
    // An empty map with insertOrIgnore still adds a row, because a client-side default supplies id
    // = 1.
    runTask(db->run([config](DbSession &s) { return s.insert(*config, {}, InsertMode::insertOrIgnore); }));
    EXPECT_EQ(rawInt(QStringLiteral("SELECT id FROM ninja_config_table")), 1) << "the client default fills the id";

    const QuizAttempts *quiz = &db->quizAttempts();
    // Every call writes the same week_id with the conflict target week_id, so from the second call
    // on the write updates instead of inserting.
    auto upsert = [&](const QStringList &target, qint64 score) {
        ColumnMap columns{{"total_score", score}, {"week_id", QStringLiteral("2026-W10")},
                          {"age_category", QStringLiteral("junior")}, {"total_questions", qint64(10)}};
        runTask(db->run([quiz, columns, target](DbSession &s) { return s.insertOnConflictUpdate(*quiz, columns, target); }));
    };
    upsert({QStringLiteral("week_id")}, 3);
    upsert({QStringLiteral("week_id")}, 5);
    // One row, and its total_score is the later value 5, not 3.
    EXPECT_EQ(rawInt(QStringLiteral("SELECT COUNT(*) FROM quiz_attempts")), 1);
    EXPECT_EQ(rawInt(QStringLiteral("SELECT total_score FROM quiz_attempts")), 5);
}

TEST_F(StatementShapesTest, SameColumnsWithAnotherWhereTouchOtherRows)
{
    const MatchHistory *table = &db->matchHistory();
    for (const char *id : {"x", "y", "z"})
        runTask(db->run([table, id](DbSession &s) {
            return s.insert(*table, {{"id", QString::fromLatin1(id)}, {"game_type", QStringLiteral("duel")},
                                     {"opponent_name", QStringLiteral("Bo")}, {"result", QStringLiteral("win")}});
        }));
    // Returns the number of rows the update changed.
    auto setScore = [&](const QString &where, const std::vector<SqlValue> &params, qint64 score) {
        return runTask(db->run([table, where, params, score](DbSession &s) {
            return s.update(*table, {{"player_score", score}}, where, params);
        }));
    };
    // The same SET column with three WHERE shapes touches 1, 2 and 0 rows. That leaves x = 1 and y
    // = z = 2, so the sum is 5.
    EXPECT_EQ(setScore(QStringLiteral("\"id\" = ?"), {QStringLiteral("x")}, 1), 1);
    EXPECT_EQ(setScore(QStringLiteral("\"id\" <> ?"), {QStringLiteral("x")}, 2), 2);
    EXPECT_EQ(setScore(QStringLiteral("\"id\" = ?"), {QStringLiteral("nobody")}, 9), 0);
    EXPECT_EQ(rawInt(QStringLiteral("SELECT player_score FROM match_history WHERE id = 'x'")), 1);
    EXPECT_EQ(rawInt(QStringLiteral("SELECT SUM(player_score) FROM match_history")), 5);

    const auto late = runTask(db->run([table](DbSession &s) {
        // Only y and z have a score above 1; the ORDER BY clause is passed as its own argument.
        return s.selectRows(*table, QStringLiteral("\"player_score\" > ?"), {qint64(1)}, QStringLiteral("ORDER BY \"id\""));
    }));
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(late[0].id, QStringLiteral("y"));
    EXPECT_EQ(late[1].id, QStringLiteral("z"));
    // The delete returns 1 row removed, which leaves x and z.
    EXPECT_EQ(runTask(db->run([table](DbSession &s) { return s.deleteWhere(*table, QStringLiteral("\"id\" = ?"), {QStringLiteral("y")}); })), 1);
    EXPECT_EQ(runTask(db->run([table](DbSession &s) { return s.selectRows(*table); })).size(), 2u);
}

TEST_F(StatementShapesTest, ACallStillQueuedWhenTheDatabaseGoesAwayResumes)
{
    bool resumed = false;
    bool failed = false;
    // The coroutine flags an error if the awaited call throws, and sets done however the call
    // ends.
    auto caller = [](AppDatabase &database, bool &done, bool &error) -> QCoro::Task<void> {
        try {
            co_await database.userDao().getAllUsers();
        } catch (const DatabaseException &) {
            error = true;
        }
        done = true;
    };
    // Starts the call so it is queued before the database is destroyed.
    QCoro::Task<void> first = caller(*db, resumed, failed);
    db.reset(); // finishes the queued job, then closes the file
    // waitUntil pumps events until the flag is set or it gives up.
    EXPECT_TRUE(waitUntil([&]() { return resumed; }));
    // The queued call finished normally instead of throwing DatabaseException.
    EXPECT_FALSE(failed);
}
