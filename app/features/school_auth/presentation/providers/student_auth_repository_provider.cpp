/*
 * Builds the pupil accounts' repository by filling StudentAuthRepositoryImpl's dependencies from
 * other providers, each taken with watch. Three dependencies are lambdas rather than objects. The
 * epoch is read when the lambda is called. The user companion forwards to the snapshot helper. The
 * snapshot merge goes through the cloud sync manager.
 */
#include "app/features/school_auth/presentation/providers/student_auth_repository_provider.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/database_provider.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/sync_providers.h"
#include "app/core/providers/token_manager_provider.h"
#include "app/core/sync/snapshot_merge.h"
#include "app/features/school_auth/data/repositories/student_auth_repository_impl.h"
#include "app/core/providers/classroom_workstation_provider.h"
#include "app/features/school_auth/presentation/providers/school_auth_data_providers.h"

const Provider<std::shared_ptr<StudentAuthRepository>> studentAuthRepositoryProvider(
    QStringLiteral("studentAuthRepositoryProvider"), [](Ref &ref) -> std::shared_ptr<StudentAuthRepository> {
        StudentAuthRepositoryImpl::Dependencies d;
        d.remote = ref.watch(schoolAuthRemoteDataSourceProvider);
        d.local = ref.watch(schoolAuthLocalDataSourceProvider);
        d.tokens = ref.watch(tokenManagerProvider);
        d.workstation = ref.watch(classroomWorkstationReaderProvider);
        d.database = ref.watch(databaseProvider);
        d.timers = ref.watch(timerFactoryProvider);
        std::shared_ptr<SessionEpoch> epoch = ref.watch(sessionEpochProvider);
        // Reads the epoch at each call, not at build, so the repository sees later epoch changes.
        d.currentEpoch = [epoch]() { return epoch->value(); };
        d.userCompanion = [](const QString &uid, const QJsonObject &user) { return snapshotUserCompanion(uid, user); };
        std::shared_ptr<CloudSyncManager> sync = ref.watch(cloudSyncManagerProvider);
        std::shared_ptr<WallClock> clock = ref.watch(wallClockProvider);
        // Stamps the payload with the wall clock's time at merge. It yields true only for
        // MergeOutcome::merged; every other outcome counts as not merged.
        d.mergeSnapshot = [sync, clock](QJsonObject snapshot) -> QCoro::Task<bool> {
            const CloudSnapshotPayload payload = CloudSnapshotPayload::fromJson(snapshot, clock->now());
            QCoro::Task<MergeOutcome> merging = sync->mergeSnapshot(payload);
            const MergeOutcome outcome = co_await std::move(merging);
            co_return outcome == MergeOutcome::merged;
        };
        // The dependencies are moved in, and the lambdas keep their captured sync manager, clock
        // and epoch alive as long as the repository holds them.
        return std::make_shared<StudentAuthRepositoryImpl>(std::move(d));
    });
