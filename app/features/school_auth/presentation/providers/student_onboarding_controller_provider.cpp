#include "app/features/school_auth/presentation/providers/student_onboarding_controller_provider.h"

#include "app/core/providers/session_providers.h"
#include "app/features/profile/presentation/providers/profile_providers.h"

const Provider<std::shared_ptr<StudentOnboardingController>> studentOnboardingControllerProvider(
    QStringLiteral("studentOnboardingControllerProvider"),
    [](Ref &ref) {
        std::shared_ptr<SessionLifecycleService> session = ref.read(sessionLifecycleServiceProvider);
        // The profile use case is taken when the avatar is saved, not when the screen opens.
        ProviderContainer *container = &ref.container();
        StudentOnboardingController::Dependencies d;
        d.userId = [session]() { return session->state().userId; };
        d.saveAvatar = [container](QString avatarKey) {
            UpdateProfilePayload payload;
            payload.avatarKey = avatarKey;
            payload.registrationStatus = QStringLiteral("completed");
            return container->read(updateProfileUseCaseProvider)->execute(std::move(payload));
        };
        d.advanceRegistrationStatus = [session](QString status) { return session->advanceRegistrationStatus(status); };
        d.endSession = [session]() { return session->endSession(); };
        return std::make_shared<StudentOnboardingController>(std::move(d));
    },
    ProviderLifetime::autoDispose);
