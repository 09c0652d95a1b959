#include "dev_backend/seed_table.h"

#include <algorithm>

void SeedTable::add(QString what, QString who, QString signIn, QString secret)
{
    rows_.append(Row{std::move(what), std::move(who), std::move(signIn), std::move(secret)});
}

QString SeedTable::text() const
{
    const QList<Row> all = QList<Row>{Row{QStringLiteral("seed"), QStringLiteral("name"), QStringLiteral("sign-in"),
                                          QStringLiteral("password / PIN")}}
        + rows_;
    qsizetype widths[3] = {0, 0, 0};
    for (const Row &row : all) {
        widths[0] = std::max(widths[0], row.what.size());
        widths[1] = std::max(widths[1], row.who.size());
        widths[2] = std::max(widths[2], row.signIn.size());
    }
    QString out;
    for (const Row &row : all) {
        QString line = row.what.leftJustified(widths[0] + 2) + row.who.leftJustified(widths[1] + 2)
            + row.signIn.leftJustified(widths[2] + 2) + row.secret;
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        out += line + QLatin1Char('\n');
    }
    return out;
}
