/*
 * Tests configuration loaded from env text. AppConfig is built from an EnvMap with defaults for
 * missing keys and has a once-only global instance. EnvFileReader refuses missing or empty files.
 * AppSettings applies overrides and validates them. The development env file must point at this
 * machine, and the build version is checked. Text flows through EnvParser::parse or
 * EnvFileReader::read into an EnvMap, and fromEnv turns that into a value or throws
 * ConfigException. AppConfig keeps a process-wide instance, so the fixture resets it around every
 * test.
 */
#include "app/core/config/app_build_info.h"
#include "app/core/config/app_config.h"
#include "app/core/config/app_settings.h"
#include "app/core/config/config_exception.h"
#include "app/core/config/env_file_reader.h"
#include "tests/support/build_paths.h"
#include "tests/support/run_task.h"
#include "tests/support/test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class AppConfigTest : public ::testing::Test {
protected:
    // Resetting before and after each test keeps a value set by loadFromEnv from leaking into the
    // next test, since the instance can be set only once.
    void SetUp() override { AppConfig::resetForTests(); }
    void TearDown() override { AppConfig::resetForTests(); }
};

TEST_F(AppConfigTest, MissingKeysTakeTheirDefaults)
{
    // Only API_BASE_URL is given, so every other field must equal AppConfig::defaults(); the
    // comparison covers the whole struct.
    const AppConfig config = AppConfig::fromEnv(EnvParser::parse(QStringLiteral("API_BASE_URL=http://127.0.0.1:1")));
    AppConfig expected = AppConfig::defaults();
    expected.apiBaseUrl = QStringLiteral("http://127.0.0.1:1");
    EXPECT_EQ(config, expected);
    EXPECT_EQ(expected.appName, QStringLiteral("vantrel_code"));
    EXPECT_TRUE(expected.wsBaseUrl.startsWith(QStringLiteral("wss://")) && expected.wsBaseUrl.endsWith(QStringLiteral("/ws")));
    EXPECT_TRUE(expected.googleDesktopClientId.isEmpty() && expected.googleDesktopClientSecret.isEmpty());
    EXPECT_EQ(appFlavorText(config.flavor), QStringLiteral("AppFlavor.prod"));
}

TEST_F(AppConfigTest, ReadsEveryKey)
{
    const AppConfig config = AppConfig::fromEnv(EnvParser::parse(QStringLiteral(
        "APP_NAME=n\nAPI_BASE_URL=a\nWS_BASE_URL=w\nGOOGLE_DESKTOP_CLIENT_ID=id\nGOOGLE_DESKTOP_CLIENT_SECRET=s\n"
        "UNKNOWN_KEY=x\nCONNECT_TIMEOUT=-15")));
    // The unknown key is ignored and CONNECT_TIMEOUT=-15 passes because it is an integer. The
    // aggregate lists name, flavor, API URL, WebSocket URL, client id and secret in that order.
    EXPECT_EQ(config, (AppConfig{"n", AppFlavor::prod, "a", "w", "id", "s"}));
}

TEST_F(AppConfigTest, ConnectTimeoutMustBeAnInteger)
{
    struct Case {
        QString value;
        bool integer;
    };
    // An optional leading sign and leading zeros are accepted. Empty text, a lone sign, decimals,
    // exponents, hex, inner spaces and a digit outside ASCII are not.
    const std::vector<Case> cases = {{"60", true}, {"+5", true}, {"-3", true}, {"007", true},
                                     {"abc", false}, {"", false}, {"6.0", false}, {"1e3", false},
                                     {"0x10", false}, {"+", false}, {"6 0", false}, {"٣", false}};
    for (const auto &c : cases) {
        EXPECT_EQ(isDecimalInteger(c.value), c.integer) << c.value.toStdString();
        // The same value also goes through AppConfig::fromEnv, so the loader must agree with
        // isDecimalInteger: an integer loads and anything else throws ConfigException.
        const EnvMap env{{"API_BASE_URL", "http://127.0.0.1:1"}, {"CONNECT_TIMEOUT", c.value}};
        if (c.integer)
            EXPECT_EQ(AppConfig::fromEnv(env).apiBaseUrl, QStringLiteral("http://127.0.0.1:1"));
        else
            EXPECT_THROW(AppConfig::fromEnv(env), ConfigException) << c.value.toStdString();
    }
}

TEST_F(AppConfigTest, InstanceIsSetOnceAndFailsBeforeThat)
{
    EXPECT_FALSE(AppConfig::isSet());
    EXPECT_THROW(AppConfig::instance(), std::logic_error);
    // A failed load leaves the instance unset, so the next load can still succeed.
    EXPECT_THROW(AppConfig::loadFromEnv({{"CONNECT_TIMEOUT", "x"}}), ConfigException);
    EXPECT_FALSE(AppConfig::isSet());
    AppConfig::loadFromEnv({{"APP_NAME", "first"}});
    EXPECT_EQ(AppConfig::instance().appName, QStringLiteral("first"));
    // A second set throws logic_error and the first value stays in place.
    EXPECT_THROW(AppConfig::set(AppConfig::defaults()), std::logic_error);
    EXPECT_EQ(AppConfig::instance().appName, QStringLiteral("first"));
}

TEST(EnvFileReaderTest, MissingAndEmptyFilesFailAndTheAssetParses)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.env"));
    // The file holds only whitespace, which the reader must treat as empty.
    ASSERT_TRUE(writeTestFile(empty, " \n"));
    try {
        EnvFileReader::read(dir.filePath(QStringLiteral("missing.env")));
        // FAIL() is reached only if read returns instead of throwing.
        FAIL();
    } catch (const ConfigException &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("file not found")));
    }
    try {
        EnvFileReader::read(empty);
        FAIL();
    } catch (const ConfigException &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("empty file")));
    }
    // The shipped asset is valid as a whole and holds no secret.
    const AppConfig shipped = AppConfig::fromEnv(EnvFileReader::read(QStringLiteral(":/assets/prod.env")));
    // The resource prod.env must reproduce the built-in defaults exactly, so both Google secrets
    // stay empty.
    EXPECT_EQ(shipped, AppConfig::defaults());
}

TEST(AppSettingsTest, OverrideKeysReplaceTheDefaultsAndBadValuesAreRefused)
{
    const AppSettings s = AppSettings::fromEnv(EnvParser::parse(QStringLiteral(
        "NTP_SERVER=127.0.0.1:12123\nREACHABILITY_PUBLIC_ENDPOINTS=http://127.0.0.1:1/a, http://127.0.0.1:2/b\n"
        "IDENTITY_BASE_URL=http://127.0.0.1:3\nCLOUD_API_KEY=k\nDOWNLOADS_BASE_URL=http://127.0.0.1:4\n"
        "GOOGLE_LOOPBACK_PORT=8123\nSUPPORT_EMAIL=help@example.invalid\nSUPPORT_PHONE=+1 (555) 010-99\n"
        "SUPPORT_CHAT_URL=http://127.0.0.1:5/chat/")));
    // NTP_SERVER is split at the colon into a host and a numeric port.
    EXPECT_EQ(s.timeServerHost, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(s.timeServerPort, 12123);
    // The comma-separated list is split and each entry is trimmed of the space after the comma.
    EXPECT_EQ(s.reachabilityEndpoints, QStringList({"http://127.0.0.1:1/a", "http://127.0.0.1:2/b"}));
    EXPECT_EQ(s.identityBaseUrl, QStringLiteral("http://127.0.0.1:3"));
    // A key absent from the text keeps its default even when a related key is overridden.
    EXPECT_EQ(s.identityTokenBaseUrl, AppSettings::defaults().identityTokenBaseUrl);
    EXPECT_EQ(s.cloud.apiKey, QStringLiteral("k"));
    // updateFeedUrl appends /windows/appcast.xml to DOWNLOADS_BASE_URL.
    EXPECT_EQ(s.updateFeedUrl(), QStringLiteral("http://127.0.0.1:4/windows/appcast.xml"));
    EXPECT_EQ(s.googleLoopbackPort, 8123);
    EXPECT_EQ(s.supportEmail, QStringLiteral("help@example.invalid"));
    // supportChatUrl keeps only the phone's digits, so "+1 (555) 010-99" becomes 155501099
    // appended to the chat URL.
    EXPECT_EQ(s.supportChatUrl(), QStringLiteral("http://127.0.0.1:5/chat/155501099")) << "the number's digits only";
    EXPECT_EQ(s.termsUrl(), AppSettings::defaults().websiteBaseUrl + QStringLiteral("/terms"));

    // Each of these is refused: an out-of-range port, an empty host, a non-numeric loopback port,
    // and an endpoint list with no non-blank entry.
    for (const char *bad : {"NTP_SERVER=host:99999", "NTP_SERVER=:123", "GOOGLE_LOOPBACK_PORT=x",
                            "REACHABILITY_PUBLIC_ENDPOINTS= , "})
        EXPECT_THROW(AppSettings::fromEnv(EnvParser::parse(QString::fromLatin1(bad))), ConfigException) << bad;
}

TEST(AppSettingsTest, TheDevelopmentFilePointsEveryAddressAtThisMachine)
{
    // sourcePath resolves against the source tree, so this reads the checked-in development file
    // rather than a resource.
    const EnvMap dev = EnvFileReader::read(sourcePath(QStringLiteral("scripts/dev.env")));
    const AppSettings s = AppSettings::fromEnv(dev);
    const AppConfig c = AppConfig::fromEnv(dev);
    // Both the overriding and the default reachability lists are checked, along with every URL of
    // both config types.
    QStringList urls = s.reachabilityEndpoints + s.defaultReachabilityEndpoints;
    urls << s.identityBaseUrl << s.identityTokenBaseUrl << s.downloadsBaseUrl << s.googleAuthUrl << s.googleTokenUrl
         << c.apiBaseUrl << c.wsBaseUrl << s.websiteBaseUrl << s.supportChatUrl();
    for (const QString &url : urls)
        EXPECT_EQ(QUrl(url).host(), QStringLiteral("127.0.0.1")) << url.toStdString();
    EXPECT_EQ(s.timeServerHost, QStringLiteral("127.0.0.1"));
}

TEST(AppBuildInfoTest, VersionOfTheProjectOnPlatformWindows)
{
    // runTask waits for the asynchronous load, and the expected version and platform are fixed for
    // this build.
    EXPECT_EQ(runTask(AppBuildInfo::load()), (AppBuildInfo{"1.1.9", "windows"}));
    // A blank version string is refused.
    EXPECT_THROW(AppBuildInfo::fromVersion(QStringLiteral(" ")), ConfigException);
}

} // namespace
