/*
 * Checks how the provider container wires together the API clients, the update gate, the
 * reachability checker, the time service and the token manager. The fixture builds a container
 * whose config and settings point at a local fake HTTP server and loopback hosts. Its token
 * manager, timer factory and wall clock are replaced with fakes that the test also holds. Each
 * test reads providers from the container, drives a call, and then checks the requests the fake
 * server recorded. The token manager provider has no value of its own, so a container that reads
 * it must override it.
 */
#include "app/core/config/app_config.h"
#include "app/core/network/network_info_impl.h"
#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/app_build_info_provider.h"
#include "app/core/providers/app_config_provider.h"
#include "app/core/providers/app_settings_provider.h"
#include "app/core/providers/app_update_gate_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/time_service_provider.h"
#include "app/core/providers/token_manager_provider.h"
#include "tests/support/fake_http_server.h"
#include "tests/support/fake_identity_auth.h"
#include "tests/support/fake_time.h"
#include "tests/support/memory_key_store.h"
#include "tests/support/run_task.h"
#include "tests/support/task_probe.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ApiProvidersTest : public ::testing::Test {
protected:
    // Builds a fresh container on each call. The timer factory and wall clock overrides use the
    // shared_ptr aliasing constructor, so they share ownership of `time` and the container runs on
    // the same fake clock the test advances.
    std::unique_ptr<ProviderContainer> makeContainer()
    {
        AppConfig config = AppConfig::defaults();
        config.apiBaseUrl = server.baseUrl();
        AppSettings settings = AppSettings::defaults();
        // The reachability endpoint and the time server host are loopback addresses, so the
        // checker and the time service stay on this machine.
        settings.reachabilityEndpoints = {QStringLiteral("http://127.0.0.1:1/")};
        settings.timeServerHost = QStringLiteral("127.0.0.1");
        return std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            overrideWithValue(appConfigProvider, config),
            overrideWithValue(appSettingsProvider, settings),
            overrideWithValue(appBuildInfoProvider, std::optional<AppBuildInfo>(AppBuildInfo{QStringLiteral("1.1.9"), QStringLiteral("windows")})),
            overrideWithValue(tokenManagerProvider, tokens),
            overrideWithValue(timerFactoryProvider, std::shared_ptr<TimerFactory>(time, time.get())),
            overrideWithValue(wallClockProvider, std::shared_ptr<WallClock>(time, time.get())),
        });
    }

    // Members initialise in declaration order. The preferences need `dir`, and `tokens` needs
    // `identity`, `time` and `prefs`, so this order must be kept.
    FakeHttpServer server;
    QTemporaryDir dir;
    PreferencesStore prefs{dir.filePath(QStringLiteral("prefs.json"))};
    std::shared_ptr<FakeIdentityAuth> identity = std::make_shared<FakeIdentityAuth>();
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    // The token manager gets the preferences through a lambda that returns the fixture's store, so
    // both share one preferences file.
    std::shared_ptr<TokenManager> tokens =
        std::make_shared<TokenManager>(std::make_shared<MemoryKeyStore>(), identity, time, [this]() { return &prefs; });
};

TEST_F(ApiProvidersTest, ClientsUseTheConfiguredBaseUrlAndRaiseTheContainersGate)
{
    // Signing in gives the authenticated client an identity token to send as its bearer.
    identity->signIn();
    // A 426 reply carrying a minVersion detail is what the authenticated client must turn into an
    // update-gate state on the container.
    server.on(QStringLiteral("GET"), QStringLiteral("/me"), FakeReply::error(426, QStringLiteral("APP_OUTDATED"), QStringLiteral("old"), {{"minVersion", "2.0.0"}}));
    auto container = makeContainer();
    auto api = container->read(apiClientProvider);
    // Reading the same provider twice yields the same client instance.
    EXPECT_EQ(container->read(apiClientProvider), api);
    EXPECT_THROW(runTask(api->get(QStringLiteral("/me"))), HttpClientException);
    ASSERT_TRUE(container->read(appUpdateGateProvider)->state());
    EXPECT_EQ(container->read(appUpdateGateProvider)->state()->minVersion, QStringLiteral("2.0.0"));
    // The first recorded request is the authenticated one, and it carries the signed-in identity
    // token as a Bearer header.
    EXPECT_EQ(server.requests().value(0).header("authorization"), "Bearer firebase-token-1");

    auto publicApi = container->read(publicApiClientProvider);
    // The public client is a separate instance. It sends no authorization header but does send the
    // build info's version.
    EXPECT_NE(publicApi, api);
    EXPECT_THROW(runTask(publicApi->get(QStringLiteral("/me"))), HttpClientException);
    EXPECT_FALSE(server.requests().value(1).hasHeader("authorization"));
    EXPECT_EQ(server.requests().value(1).header("x-app-version"), "1.1.9");
}

TEST_F(ApiProvidersTest, DisposingTheContainerCancelsCallsInFlight)
{
    // This reply never arrives, so the call stays in flight until something cancels it.
    server.on(QStringLiteral("GET"), QStringLiteral("/slow"), FakeReply::neverAnswer());
    auto container = makeContainer();
    TaskProbe<QJsonValue> call(container->read(publicApiClientProvider)->get(QStringLiteral("/slow")));
    // Wait until the server has received the request, so that dispose hits a call that was really
    // sent.
    ASSERT_TRUE(waitUntil([&] { return server.count(QStringLiteral("GET"), QStringLiteral("/slow")) == 1; }));
    container->dispose();
    ASSERT_TRUE(waitUntil([&] { return call.done(); }));
    // A cancelled call ends with the same exception type as an HTTP failure.
    EXPECT_THROW(call.rethrow(), HttpClientException);
}

TEST_F(ApiProvidersTest, ReachabilityProbesTheBackEndsHealthAndTheSettingsEndpoints)
{
    auto container = makeContainer();
    // The provider exposes an interface, and the cast is needed to reach the implementation's
    // endpoint list.
    auto info = std::dynamic_pointer_cast<NetworkInfoImpl>(container->read(networkInfoProvider));
    ASSERT_TRUE(info);
    // The back end's health route comes first, followed by the endpoints from settings.
    EXPECT_EQ(info->endpoints(), (QList<QUrl>{QUrl(server.baseUrl() + QStringLiteral("/health")), QUrl(QStringLiteral("http://127.0.0.1:1/"))}));
    // Reading the time service does not sync it.
    EXPECT_FALSE(container->read(timeServiceProvider)->synced());
}

TEST(TokenManagerProviderTest, HasNoValueOfItsOwn)
{
    ProviderContainer container;
    // Without an override, reading the token manager throws logic_error.
    EXPECT_THROW(container.read(tokenManagerProvider), std::logic_error);
}

} // namespace
