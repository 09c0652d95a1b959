#pragma once

#include <QList>
#include <QString>

// The demo accounts and data printed at every start: the only place their credentials appear.
class SeedTable {
public:
    void add(QString what, QString who, QString signIn, QString secret = {});
    QString text() const;

private:
    struct Row {
        QString what;
        QString who;
        QString signIn;
        QString secret;
    };
    QList<Row> rows_;
};
