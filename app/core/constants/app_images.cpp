/*
 * Maps avatar keys and picker positions onto the fixed list of twelve avatar asset paths and their
 * spoken descriptions. avatars builds that list once from AssetImages::avatar. avatarKey turns a
 * picker position into a zero-padded key, and parseKeyNumber reads the number back out of such a
 * key. getAvatar uses that number only to index the fixed list, falling back to its first entry.
 */
#include "app/core/constants/app_images.h"

#include "app/core/config/asset_images.h"
#include "app/core/utils/json_fields.h"

#include <limits>

QString AppImages::avatarDescription(const QString &image)
{
    // The animal of each picture, in picker order.
    static const char *const animals[avatarCount] = {"Dog",   "Cat",   "Fox",  "Panda",  "Lion", "Tiger",
                                                     "Koala", "Rabbit", "Frog", "Monkey", "Pig",  "Bear"};
    // avatars() holds avatarCount entries in the same order as animals, so any index found here is
    // in range.
    const qsizetype index = avatars().indexOf(image);
    if (index < 0)
        return QStringLiteral("Avatar");
    return QString::fromLatin1(animals[index]) + QStringLiteral(" avatar");
}

const QStringList &AppImages::avatars()
{
    static const QStringList list = [] {
        QStringList l;
        for (int i = 1; i <= avatarCount; ++i)
            l << AssetImages::avatar(i);
        return l;
    }();
    return list;
}

QString AppImages::avatarKey(int position)
{
    // Position 3 gives n = 4 and the key "avatar_04"; -1 or 12 give "avatar_01".
    const int n = position >= 0 && position < avatarCount ? position + 1 : 1;
    return QStringLiteral("avatar_%1").arg(n, 2, 10, QLatin1Char('0'));
}

std::optional<int> AppImages::parseKeyNumber(const QString &key)
{
    QString rest = key;
    // Every occurrence is removed, so "avatar_avatar_5" also reads as 5.
    rest.remove(QStringLiteral("avatar_"));
    rest = rest.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < rest.size() && (rest[i] == QLatin1Char('+') || rest[i] == QLatin1Char('-'))) {
        negative = rest[i] == QLatin1Char('-');
        ++i;
    }
    if (i == rest.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < rest.size(); ++i) {
        const char16_t c = rest[i].unicode();
        if (c < u'0' || c > u'9') // ASCII digits only: other scripts' digits are not read
            return std::nullopt;
        value = value * 10 + (c - u'0');
        // Stopping one past INT_MAX keeps the qint64 from overflowing on long digit strings, while
        // "-2147483648" still reaches intIfFits.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    return json_fields::intIfFits(value);
}

QString AppImages::getAvatar(const std::optional<QString> &key)
{
    if (!key)
        return avatars().first();
    // Example: "avatar_07" becomes "07", then 7, then avatars().at(6); "avatar_1" lands on the
    // same first entry as an unknown key.
    const std::optional<int> n = parseKeyNumber(*key);
    // The number only chooses among the fixed list.
    if (n && *n >= 2 && *n <= avatarCount)
        return avatars().at(*n - 1);
    return avatars().first();
}
