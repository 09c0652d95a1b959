#pragma once

#include <QString>
#include <QStringList>

// The `played_dates` column of the daily streak: a JSON array of date texts ("2025-03-07"). The streak
// service, the sync and the home's streak card read it through here.
namespace PlayedDates {

// The dates in stored order. Text that is not a JSON array of texts throws FormatException.
QStringList parse(const QString &json);
// A compact JSON array of the dates, in the given order.
QString encode(const QStringList &dates);

} // namespace PlayedDates
