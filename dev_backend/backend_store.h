#pragma once

#include "app/core/db/sqlite_connection.h"

#include <QString>
#include <QStringList>

#include <expected>

// The backend's SQLite file "dev-backend.sqlite" in the data folder, with its own `user_version`. A file of
// another version is refused (never deleted): the caller names a fresh folder or removes it by hand.
class BackendStore {
public:
    // Raise when a table of any module changes shape.
    static constexpr int kSchemaVersion = 1;

    // Opens or creates the file and creates the tables of `schema`. `fresh` tells whether it was just made.
    std::expected<void, QString> open(const QString &folder, const QStringList &schema);
    bool fresh() const { return fresh_; }
    SqliteConnection &db() { return db_; }
    // Marks the file as complete (after the first seeding).
    void markReady();

private:
    SqliteConnection db_;
    bool fresh_ = false;
};
