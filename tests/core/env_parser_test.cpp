/*
 * Checks EnvParser::parse on dotenv-style text, mostly through a parameterised table of one-line
 * inputs. Each row names a key and either the value it should map to or that it must be absent.
 * The rows cover trimming, quoting, comments, the export prefix, variable references, escapes,
 * duplicates and CRLF line ends. A final test parses a whole file into the expected map.
 */
#include "app/core/config/env_parser.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
// One row: the input text, the key to look up, and its value, or none when the key must not
// appear.
struct ParseCase {
    const char *name;
    QString text;
    QString key;
    std::optional<QString> expected; // none: the key is not defined
};

// Lets googletest print a row by its name in failure messages instead of dumping the struct's
// bytes.
void PrintTo(const ParseCase &c, std::ostream *os) { *os << c.name; }

class EnvParserTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(EnvParserTable, ReadsTheValue)
{
    const ParseCase &c = GetParam();
    const EnvMap env = EnvParser::parse(c.text);
    // Rows without a value check only that the key is absent. The value is streamed, so a wrongly
    // defined key shows what it held.
    if (!c.expected) {
        EXPECT_FALSE(env.contains(c.key)) << env.value(c.key).toStdString();
        return;
    }
    ASSERT_TRUE(env.contains(c.key));
    EXPECT_EQ(env.value(c.key), *c.expected);
}

const QString nl = QStringLiteral("\n");

// Notable rows: a reference resolves only to keys defined on earlier lines, so a reference to a
// later line becomes empty, and undefined references vanish. Single quotes keep ${A} and \n
// literally, while double quotes expand both. A commented line must not define the key "# A". When
// a key repeats, the first value is kept.
INSTANTIATE_TEST_SUITE_P(Cases, EnvParserTable, ::testing::Values(
    ParseCase{"plain", "A=1", "A", "1"},
    ParseCase{"blanks trimmed", "  A =  spaced value  ", "A", "spaced value"},
    ParseCase{"double quotes keep hash", "A=\"x # y\"", "A", "x # y"},
    ParseCase{"single quotes keep hash", "A='x # y'", "A", "x # y"},
    ParseCase{"quoted value then comment", "A=\"x # y\" # trailing", "A", "x # y"},
    ParseCase{"unquoted loses comment", "A=value # comment", "A", "value"},
    ParseCase{"unquoted hash without blank", "A=value#comment", "A", "value"},
    ParseCase{"comment line", "# A=1", "A", std::nullopt},
    ParseCase{"comment line with quotes", "# A=\"1\"", "# A", std::nullopt},
    ParseCase{"line without equals", "JUST_TEXT", "JUST_TEXT", std::nullopt},
    ParseCase{"empty key", "=value", "", std::nullopt},
    ParseCase{"export prefix", "export A=1", "A", "1"},
    ParseCase{"export with blanks", "  export   A = 1", "A", "1"},
    ParseCase{"braced reference defined", "A=one\nB=${A}-two", "B", "one-two"},
    ParseCase{"bare reference defined", "A=one\nB=$A/two", "B", "one/two"},
    ParseCase{"reference undefined", "B=x${NOPE}y", "B", "xy"},
    ParseCase{"bare reference undefined", "B=x$NOPE", "B", "x"},
    ParseCase{"reference to a later line", "B=${A}\nA=one", "B", ""},
    ParseCase{"reference in double quotes", "A=one\nB=\"${A} two\"", "B", "one two"},
    ParseCase{"no interpolation in single quotes", "A=one\nB='${A} $A'", "B", "${A} $A"},
    ParseCase{"escaped dollar", "A=one\nB=\\$A", "B", "$A"},
    ParseCase{"escaped dollar in double quotes", "A=one\nB=\"\\${A}\"", "B", "${A}"},
    ParseCase{"lone dollar", "A=5$", "A", "5$"},
    ParseCase{"escaped double quote", "A=\"say \\\"hi\\\"\"", "A", "say \"hi\""},
    ParseCase{"newline escape in double quotes", "A=\"a\\nb\"", "A", "a\nb"},
    ParseCase{"newline escape stays in single quotes", "A='a\\nb'", "A", "a\\nb"},
    ParseCase{"escaped single quote", "A='it\\'s'", "A", "it's"},
    ParseCase{"mismatched quotes are text", "A=\"x'", "A", "\"x'"},
    ParseCase{"duplicate key: first wins", "A=first\nA=second", "A", "first"},
    ParseCase{"CRLF", "A=1\r\nB=\"two\"\r\nC=3 # c\r\n", "B", "two"},
    ParseCase{"CRLF last value", "A=1\r\nC=3\r\n", "C", "3"},
    ParseCase{"value with equals", "A=x=y", "A", "x=y"},
    ParseCase{"empty value", "A=", "A", ""}));

// The CRLF file shows blank lines, comment lines and non-assignment lines dropped and the export
// prefix removed. The trailing comment after a quoted value is cut, the reference to an earlier
// key is expanded, and the later APP_NAME is ignored.
TEST(EnvParserTest, ReadsAWholeFileAndIgnoresWhatIsNotAnAssignment)
{
    const EnvMap env = EnvParser::parse(QStringLiteral(
        "# settings\r\n\r\nexport APP_NAME=demo\r\nAPI_BASE_URL=\"https://x.test\" # main\r\n"
        "WS_BASE_URL=${API_BASE_URL}/ws\r\nnonsense line\r\nAPP_NAME=ignored\r\n"));
    EXPECT_EQ(env, (EnvMap{{"APP_NAME", "demo"}, {"API_BASE_URL", "https://x.test"},
                           {"WS_BASE_URL", "https://x.test/ws"}}));
}
} // namespace
