/*
 * Parses an RSS appcast feed into release items and compares dotted version texts numerically.
 * readAppcast streams through the XML and collects fields while inside an item. It commits the
 * item at the item's end tag, but only when a version was found. Sparkle fields are recognised by
 * namespace URI or by the sparkle prefix. compareVersions turns both texts into number lists
 * through versionParts and compares them part by part.
 */
#include "app/core/services/appcast_feed.h"

#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

const QString sparkleNs = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

// Drops everything from the first '+' on, then requires each dot-separated piece to be one to nine
// ASCII digits, else none; " 1.10.0+b7 " gives [1, 10, 0], while "1..2" or "1.2-beta" give none.
std::optional<QList<qulonglong>> versionParts(const QString &text)
{
    QString core = text.trimmed();
    const qsizetype plus = core.indexOf(QLatin1Char('+'));
    if (plus >= 0)
        core = core.left(plus);
    if (core.isEmpty())
        return std::nullopt;
    QList<qulonglong> parts;
    for (const QString &part : core.split(QLatin1Char('.'))) {
        // Nine digits keep every part well inside qulonglong; the ASCII check rejects digits of
        // other scripts that isDigit alone would accept.
        if (part.isEmpty() || part.size() > 9 || !std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
            return std::nullopt;
        parts << part.toULongLong();
    }
    return parts;
}

bool isSparkle(const QXmlStreamReader &xml, const char *name)
{
    // Accepts the Sparkle namespace URI or, failing that, the bare sparkle prefix bound to some
    // other URI.
    return xml.name() == QLatin1String(name) && (xml.namespaceUri() == sparkleNs || xml.prefix() == QLatin1String("sparkle"));
}

} // namespace

std::optional<int> compareVersions(const QString &a, const QString &b)
{
    const auto pa = versionParts(a);
    const auto pb = versionParts(b);
    if (!pa || !pb)
        return std::nullopt;
    const qsizetype n = std::max(pa->size(), pb->size());
    for (qsizetype i = 0; i < n; ++i) {
        const qulonglong x = i < pa->size() ? pa->at(i) : 0;
        const qulonglong y = i < pb->size() ? pb->at(i) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

std::expected<QList<AppcastItem>, QString> readAppcast(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    QList<AppcastItem> items;
    bool sawChannel = false;
    bool inItem = false;
    AppcastItem item;
    QString shortVersion;
    QString version;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // Any channel element anywhere counts; items are not required to sit inside it.
            if (xml.name() == QLatin1String("channel")) {
                sawChannel = true;
            } else if (xml.name() == QLatin1String("item")) {
                inItem = true;
                // Every field is reset at each item start, so values from the previous item never
                // carry over.
                item = {};
                shortVersion.clear();
                version.clear();
            } else if (inItem && xml.name() == QLatin1String("title")) {
                item.title = xml.readElementText().trimmed();
            } else if (inItem && xml.name() == QLatin1String("link") && xml.namespaceUri().isEmpty()) {
                item.releasePage = QUrl(xml.readElementText().trimmed());
            } else if (inItem && isSparkle(xml, "shortVersionString")) {
                shortVersion = xml.readElementText().trimmed();
            } else if (inItem && isSparkle(xml, "version")) {
                version = xml.readElementText().trimmed();
            } else if (inItem && isSparkle(xml, "releaseNotesLink") && item.releasePage.isEmpty()) {
                item.releasePage = QUrl(xml.readElementText().trimmed());
            } else if (inItem && xml.name() == QLatin1String("enclosure")) {
                const QXmlStreamAttributes attributes = xml.attributes();
                item.enclosure = QUrl(attributes.value(QStringLiteral("url")).toString().trimmed());
                for (const QXmlStreamAttribute &a : attributes) {
                    // Enclosure attributes fill a version only where none was read yet, and a
                    // version attribute needs a prefix; a version element later in the item still
                    // overwrites.
                    if (a.name() == QLatin1String("shortVersionString") && shortVersion.isEmpty())
                        shortVersion = a.value().toString().trimmed();
                    else if (a.name() == QLatin1String("version") && version.isEmpty() && !a.prefix().isEmpty())
                        version = a.value().toString().trimmed();
                }
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("item")) {
            inItem = false;
            // The short version wins over the plain version: shortVersionString "1.4.2" with
            // version "412" gives "1.4.2".
            item.version = shortVersion.isEmpty() ? version : shortVersion;
            if (!item.version.isEmpty())
                items << item;
        }
    }
    // Any XML error discards every item read so far; the whole feed is refused.
    if (xml.hasError())
        return std::unexpected(QStringLiteral("malformed feed: ") + xml.errorString());
    // A well-formed document with no channel element at all is refused too.
    if (!sawChannel)
        return std::unexpected(QStringLiteral("malformed feed: no channel"));
    return items;
}
