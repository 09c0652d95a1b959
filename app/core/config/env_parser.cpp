#include "app/core/config/env_parser.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

bool isNameStart(QChar c) { return (c.unicode() < 128 && c.isLetter()) || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('_'); }

// Replaces $NAME and ${NAME} by the value of an earlier line (empty when undefined); "\$" stays a literal
// dollar. In double quotes also \" and \n are unescaped; every other backslash is kept as written.
QString expand(const QString &raw, const EnvMap &earlier, bool doubleQuoted)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == QLatin1Char('\\') && i + 1 < raw.size()) {
            const QChar next = raw[i + 1];
            if (next == QLatin1Char('$')) {
                out += next;
                ++i;
                continue;
            }
            if (doubleQuoted && next == QLatin1Char('"')) {
                out += next;
                ++i;
                continue;
            }
            if (doubleQuoted && next == QLatin1Char('n')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
            out += c;
            continue;
        }
        if (c != QLatin1Char('$')) {
            out += c;
            continue;
        }
        if (i + 1 < raw.size() && raw[i + 1] == QLatin1Char('{')) {
            const qsizetype close = raw.indexOf(QLatin1Char('}'), i + 2);
            const QString name = close < 0 ? QString() : raw.mid(i + 2, close - i - 2);
            const bool validName = !name.isEmpty() && isNameStart(name[0])
                && std::all_of(name.begin(), name.end(), isNameChar);
            if (!validName) {
                out += c; // not a reference: keep the text as written
                continue;
            }
            out += earlier.value(name);
            i = close;
            continue;
        }
        qsizetype end = i + 1;
        if (end < raw.size() && isNameStart(raw[end])) {
            while (end < raw.size() && isNameChar(raw[end]))
                ++end;
            out += earlier.value(raw.mid(i + 1, end - i - 1));
            i = end - 1;
            continue;
        }
        out += c;
    }
    return out;
}

QString parseValue(const QString &rawValue, const EnvMap &earlier)
{
    const QString value = rawValue.trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('\'') || first == QLatin1Char('"')) && value.back() == first) {
            const QString inner = value.mid(1, value.size() - 2);
            if (first == QLatin1Char('\''))
                return QString(inner).replace(QStringLiteral("\\'"), QStringLiteral("'"));
            return expand(inner, earlier, true);
        }
    }
    // Unquoted: everything from a "#" on is a comment.
    const qsizetype hash = value.indexOf(QLatin1Char('#'));
    return expand((hash < 0 ? value : value.left(hash)).trimmed(), earlier, false);
}

} // namespace

EnvMap EnvParser::parse(const QString &text)
{
    // A "#" with no quote character after it starts a trailing comment.
    static const QRegularExpression trailingComment(QStringLiteral("#[^'\"]*$"));
    EnvMap result;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        // A line that starts with "#" is a comment even when it holds quotes.
        if (rawLine.trimmed().startsWith(QLatin1Char('#')))
            continue;
        const QString line = QString(rawLine).remove(trailingComment).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        QString key = line.left(eq).trimmed();
        if (key.startsWith(QStringLiteral("export ")))
            key = key.mid(7).trimmed();
        if (key.isEmpty() || result.contains(key))
            continue;
        result.insert(key, parseValue(line.mid(eq + 1), result));
    }
    return result;
}
