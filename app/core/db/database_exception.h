#pragma once

#include "app/core/exceptions/app_exception.h"

#include <QStringList>

// An error of the local database: SQLite's own (with its result code) or one of the store's checks.
class DatabaseException : public AppException {
public:
    explicit DatabaseException(QString message, int sqliteCode = 0)
        : AppException(std::move(message)), sqliteCode_(sqliteCode)
    {
    }
    // SQLite's extended result code, 0 when the error did not come from SQLite.
    int sqliteCode() const { return sqliteCode_; }
    QString toString() const override;

private:
    int sqliteCode_;
};

// A write refused by a table's write check before any SQL ran.
class InvalidDataException : public DatabaseException {
public:
    InvalidDataException(QString table, QStringList failures);
    // One "column: reason" entry per failing column.
    const QStringList &failures() const { return failures_; }

private:
    QStringList failures_;
};
