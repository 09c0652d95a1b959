/*
 * Builds the onboarding controller from session callbacks. The user id, the registration status
 * step and the session end go to the session service, which is read once here. The avatar save
 * reaches its provider through a container link at save time.
 */
#include "app/features/school_auth/presentation/providers/student_onboarding_controller_provider.h"

#include "app/core/providers/container_link.h"
#include "app/core/providers/session_providers.h"
#include "app/core/providers/signed_in_user_providers.h"

const Provider<std::shared_ptr<StudentOnboardingController>> studentOnboardingControllerProvider(
    QStringLiteral("studentOnboardingControllerProvider"),
    [](Ref &ref) {
        std::shared_ptr<SessionLifecycleService> session = ref.read(sessionLifecycleServiceProvider);
        // The profile's update is taken when the avatar is saved, not when the screen opens.
        const ContainerLink link(ref);
        StudentOnboardingController::Dependencies d;
        // Reads the user id at call time, so it follows session changes made after build.
        d.userId = [session]() { return session->state().userId; };
        d.saveAvatar = [link](QString avatarKey) {
            // The avatar key is sent with the status text "completed", and the update provider is
            // looked up anew on every save.
            return link.read(avatarUpdateProvider)->execute(std::move(avatarKey), QStringLiteral("completed"));
        };
        d.advanceRegistrationStatus = [session](QString status) { return session->advanceRegistrationStatus(status); };
        d.endSession = [session]() { return session->endSession(); };
        return std::make_shared<StudentOnboardingController>(std::move(d));
    },
    ProviderLifetime::autoDispose);
