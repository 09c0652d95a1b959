#include "app/features/school_auth/presentation/providers/student_onboarding_controller_provider.h"

#include "app/core/providers/api_client_providers.h"
#include "app/core/providers/session_providers.h"
#include "app/features/auth/presentation/providers/profile_update_stand_in.h"

const Provider<std::shared_ptr<StudentOnboardingController>> studentOnboardingControllerProvider(
    QStringLiteral("studentOnboardingControllerProvider"),
    [](Ref &ref) {
        std::shared_ptr<SessionLifecycleService> session = ref.read(sessionLifecycleServiceProvider);
        // The REST client is taken when the avatar is saved, not when the screen opens.
        ProviderContainer *container = &ref.container();
        StudentOnboardingController::Dependencies d;
        d.userId = [session]() { return session->state().userId; };
        d.saveAvatar = [container](QString avatarKey) {
            return putOwnProfile(container->read(apiClientProvider), QJsonObject{{QStringLiteral("avatarKey"), avatarKey},
                                                     {QStringLiteral("registrationStatus"), QStringLiteral("completed")}});
        };
        d.advanceRegistrationStatus = [session](QString status) { return session->advanceRegistrationStatus(status); };
        d.endSession = [session]() { return session->endSession(); };
        return std::make_shared<StudentOnboardingController>(std::move(d));
    },
    ProviderLifetime::autoDispose);
