#include "app/features/school_auth/presentation/providers/student_sign_out_controller_provider.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/session_providers.h"

const Provider<std::shared_ptr<StudentSignOutController>> studentSignOutControllerProvider(
    QStringLiteral("studentSignOutControllerProvider"),
    [](Ref &ref) {
        std::shared_ptr<SessionEpoch> epoch = ref.read(sessionEpochProvider);
        // The session holder and the pupil sessions live for the whole run; a weak hold keeps this controller from
        // extending them.
        std::weak_ptr<SessionLifecycleService> service = ref.read(sessionLifecycleServiceProvider);
        StudentSignOutController::Dependencies d;
        d.network = ref.read(networkInfoProvider);
        d.timers = ref.read(timerFactoryProvider);
        d.currentEpoch = [epoch]() { return epoch->value(); };
        std::weak_ptr<PupilSessions> pupils = ref.read(pupilSessionsProvider);
        d.uploadStudentProgress = [pupils]() -> QCoro::Task<void> {
            if (auto p = pupils.lock()) {
                QCoro::Task<void> uploading = p->uploadStudentProgress();
                co_await std::move(uploading);
            }
        };
        d.pendingSyncCount = [pupils]() -> QCoro::Task<int> {
            auto p = pupils.lock();
            if (!p)
                co_return 0;
            QCoro::Task<int> counting = p->pendingSyncCount();
            co_return co_await std::move(counting);
        };
        d.endSession = [service](std::optional<SessionEndReason> reason) -> QCoro::Task<void> {
            if (auto s = service.lock()) {
                QCoro::Task<void> ending = s->endSession(reason);
                co_await std::move(ending);
            }
        };
        d.unsentAnswerCount = [pupils]() {
            auto p = pupils.lock();
            return p ? p->unsentAnswerCount() : 0;
        };
        d.signOutConfirmed = [pupils]() {
            if (auto p = pupils.lock())
                p->signOutConfirmed();
        };
        d.signOutWithdrawn = [pupils]() {
            if (auto p = pupils.lock())
                p->signOutWithdrawn();
        };
        return std::make_shared<StudentSignOutController>(std::move(d));
    },
    ProviderLifetime::autoDispose);
