#include "app/features/school_auth/presentation/providers/student_sign_out_controller_provider.h"

#include "app/core/providers/clock_providers.h"
#include "app/core/providers/network_info_provider.h"
#include "app/core/providers/session_providers.h"
#include "app/features/games/vantrel_quiz/presentation/controllers/quiz_v2_controller.h"

const Provider<std::shared_ptr<StudentSignOutController>> studentSignOutControllerProvider(
    QStringLiteral("studentSignOutControllerProvider"),
    [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        std::shared_ptr<SessionEpoch> epoch = ref.read(sessionEpochProvider);
        // The session service lives for the whole run; a weak hold keeps this controller from extending it.
        std::weak_ptr<SessionLifecycleService> service = ref.read(sessionLifecycleServiceProvider);
        StudentSignOutController::Dependencies d;
        d.network = ref.read(networkInfoProvider);
        d.timers = ref.read(timerFactoryProvider);
        d.currentEpoch = [epoch]() { return epoch->value(); };
        d.uploadStudentProgress = [service]() -> QCoro::Task<void> {
            if (auto s = service.lock()) {
                QCoro::Task<void> uploading = s->uploadStudentProgress();
                co_await std::move(uploading);
            }
        };
        d.pendingSyncCount = [service]() -> QCoro::Task<int> {
            auto s = service.lock();
            if (!s)
                co_return 0;
            QCoro::Task<int> counting = s->pendingSyncCount();
            co_return co_await std::move(counting);
        };
        d.endSession = [service](std::optional<SessionEndReason> reason) -> QCoro::Task<void> {
            if (auto s = service.lock()) {
                QCoro::Task<void> ending = s->endSession(reason);
                co_await std::move(ending);
            }
        };
        // Taken when counting: the competition in progress is the one that may hold unsent answers.
        d.unsentAnswerCount = [container]() { return container->read(quizV2ControllerProvider)->unsentAnswerCount(); };
        return std::make_shared<StudentSignOutController>(std::move(d));
    },
    ProviderLifetime::autoDispose);
