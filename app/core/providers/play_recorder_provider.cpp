#include "app/core/providers/play_recorder_provider.h"

#include "app/core/providers/container_link.h"
#include "app/core/providers/streak_service_provider.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/services/play_recorder_service.h"

const Provider<std::shared_ptr<PlayRecorder>> playRecorderProvider(
    QStringLiteral("playRecorderProvider"), [](Ref &ref) -> std::shared_ptr<PlayRecorder> {
        // A recording may outlive its screen, and even the container: once the container is out of reach it
        // asks for no sync.
        const ContainerLink link(ref);
        return std::make_shared<PlayRecorderService>(
            ref.watch(streakServiceProvider), [link]() -> std::shared_ptr<CloudSyncManager> {
                return link.alive() ? link.read(cloudSyncManagerProvider) : nullptr;
            });
    });
