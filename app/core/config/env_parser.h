#pragma once

#include <QMap>
#include <QString>

// Keys to values of one environment file.
using EnvMap = QMap<QString, QString>;

// Parses the environment-file form of the configuration asset and the development override:
// KEY=value lines, "export " prefixes, "#" comments, single and double quotes, $KEY / ${KEY} references
// to earlier lines (not inside single quotes), first definition of a key wins. CRLF files read the same.
class EnvParser {
public:
    static EnvMap parse(const QString &text);
};
