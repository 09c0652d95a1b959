#include "dev_backend/seed_table.h"

#include <algorithm>

namespace {
constexpr qsizetype kWidestColumn = 40;
}

void SeedTable::add(QString what, QString who, QString signIn, QString secret)
{
    rows_.append(Row{std::move(what), std::move(who), std::move(signIn), std::move(secret)});
}

QString SeedTable::text() const
{
    const QList<Row> all = QList<Row>{Row{QStringLiteral("seed"), QStringLiteral("name"), QStringLiteral("sign-in"),
                                          QStringLiteral("password / PIN")}}
        + rows_;
    // A column is as wide as its longest short cell: a long description runs over into the next column on its
    // own line rather than pushing every other line out to its length.
    const auto fits = [](const QString &cell) { return cell.size() <= kWidestColumn ? cell.size() : qsizetype(0); };
    qsizetype widths[3] = {0, 0, 0};
    for (const Row &row : all) {
        widths[0] = std::max(widths[0], fits(row.what));
        widths[1] = std::max(widths[1], fits(row.who));
        widths[2] = std::max(widths[2], fits(row.signIn));
    }
    QString out;
    for (const Row &row : all) {
        QString line;
        qsizetype column = 0; // where the next cell should start
        const auto put = [&](const QString &cell, qsizetype width) {
            line += QString(std::max(qsizetype(0), column - line.size()), QLatin1Char(' '));
            if (!line.isEmpty() && !line.endsWith(QLatin1Char(' ')))
                line += QStringLiteral("  ");
            line += cell;
            column += width + 2;
        };
        put(row.what, widths[0]);
        put(row.who, widths[1]);
        put(row.signIn, widths[2]);
        put(row.secret, 0);
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        out += line + QLatin1Char('\n');
    }
    return out;
}
