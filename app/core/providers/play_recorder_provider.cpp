#include "app/core/providers/play_recorder_provider.h"

#include "app/core/providers/streak_service_provider.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/services/play_recorder_service.h"

const Provider<std::shared_ptr<PlayRecorder>> playRecorderProvider(
    QStringLiteral("playRecorderProvider"), [](Ref &ref) -> std::shared_ptr<PlayRecorder> {
        // A recording may outlive its screen, and even the container: it never reads a container gone.
        auto open = std::make_shared<bool>(true);
        ref.onDispose([open]() { *open = false; });
        ProviderContainer *container = &ref.container();
        return std::make_shared<PlayRecorderService>(
            ref.watch(streakServiceProvider), [open, container]() -> std::shared_ptr<CloudSyncManager> {
                return *open ? container->read(cloudSyncManagerProvider) : nullptr;
            });
    });
