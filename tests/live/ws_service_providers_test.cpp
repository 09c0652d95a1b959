/*
 * Checks how the providers wire up the live websocket service. A container built over the
 * fixture's fakes hands out one service, one match-start gate, and a state provider that follows
 * that service. Invalidating the reachability provider rebuilds all three and disconnects the old
 * service. Dropping the container must leave no fake timers running.
 */
#include "app/core/providers/app_config_provider.h"
#include "app/core/providers/app_lifecycle_provider.h"
#include "app/core/providers/clock_providers.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/token_manager_provider.h"
#include "app/core/providers/ws_service_providers.h"
#include "tests/live/ws_service_fixture.h"

class WsServiceProvidersTest : public WsServiceFixture {
protected:
    // Every dependency comes from the fixture, and the config URL is the fake server's, so the
    // container's service talks to the same server.
    std::unique_ptr<ProviderContainer> makeContainer()
    {
        AppConfig config = AppConfig::defaults();
        config.wsBaseUrl = server.url();
        return std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            overrideWithValue(appConfigProvider, config),
            overrideWithValue(tokenManagerProvider, tokens),
            overrideWithValue(networkInfoProvider, std::shared_ptr<INetworkInfo>(network)),
            overrideWithValue(appLifecycleProvider, std::shared_ptr<AppLifecycle>(lifecycle)),
            overrideWithValue(timerFactoryProvider, std::shared_ptr<TimerFactory>(time, time.get())),
            overrideWithValue(wallClockProvider, std::shared_ptr<WallClock>(time, time.get())),
        });
    }
};

TEST_F(WsServiceProvidersTest, StateProviderFollowsTheServiceAndTheGateIsRebuiltWithIt)
{
    auto container = makeContainer();
    auto live = container->read(vantrelWsServiceProvider);
    auto gate = container->read(matchStartGateProvider);
    // Before any connect the state provider already holds data, namely disconnected, not a loading
    // value.
    EXPECT_EQ(container->read(wsConnectionStateProvider), AsyncValue<WsConnectionState>::data(WsConnectionState::disconnected));
    EXPECT_EQ(container->read(matchStartGateProvider), gate) << "one gate per service";

    runTask(live->connect());
    ASSERT_TRUE(waitUntil([&] {
        return container->read(wsConnectionStateProvider) == AsyncValue<WsConnectionState>::data(WsConnectionState::connected);
    }));
    // The fixture's own service never connects, so this single handshake is the container's, with
    // the saved token as a bearer header.
    EXPECT_EQ(server.handshakeAuthorizations(), QStringList{QStringLiteral("Bearer pupil-token")}) << "the configured URL, unchanged";

    // A new reachability service means a new live service (the old one is disconnected) and a new gate.
    container->invalidate(networkInfoProvider);
    EXPECT_EQ(live->state(), WsConnectionState::disconnected);
    EXPECT_NE(container->read(vantrelWsServiceProvider), live);
    EXPECT_NE(container->read(matchStartGateProvider), gate);
    EXPECT_EQ(container->read(wsConnectionStateProvider), AsyncValue<WsConnectionState>::data(WsConnectionState::disconnected));

    // Destroying the container must cancel every timer its providers started on the fake clock.
    container.reset();
    EXPECT_EQ(time->activeTimers(), 0);
}
