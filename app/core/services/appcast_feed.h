#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <expected>
#include <optional>

// One release of the update feed (an RSS item of the appcast).
struct AppcastItem {
    QString title;
    QString version;   // dotted numbers ("1.4.2")
    QUrl releasePage;  // the item's link, when it has one
    QUrl enclosure;    // the installer's address, when it has one
    bool operator==(const AppcastItem &) const = default;
};

// Reads the RSS items of an appcast feed: the version comes from the item's short version string, else
// its version (an element or the enclosure's attribute). An item without a version is skipped. Yields an
// error text when the document is not well-formed XML or holds no channel.
std::expected<QList<AppcastItem>, QString> readAppcast(const QByteArray &xml);

// Compares dotted version texts numerically ("1.10.0" > "1.9.2"; missing parts count as 0); a build suffix
// after "+" is ignored. None when either text is not dotted numbers.
std::optional<int> compareVersions(const QString &a, const QString &b);
