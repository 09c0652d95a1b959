#include "app/features/profile/presentation/providers/edit_profile_controller_provider.h"

#include "app/core/providers/container_link.h"
#include "app/core/providers/signed_in_user_providers.h"
#include "app/features/profile/presentation/providers/profile_providers.h"

const Provider<std::shared_ptr<EditProfileController>> editProfileControllerProvider(
    QStringLiteral("editProfileControllerProvider"),
    [](Ref &ref) {
        // Read, not watched: a change of the user while the form is open must not throw away what was typed.
        const std::optional<AuthUser> user = ref.read(currentUserProvider);
        // The profile use case is taken when a save starts, not when the screen opens.
        const ContainerLink link(ref);
        EditProfileController::Dependencies d;
        d.updateProfile = [link](UpdateProfilePayload payload) {
            return link.read(updateProfileUseCaseProvider)->execute(std::move(payload));
        };
        return std::make_shared<EditProfileController>(std::move(d), user ? user->displayName.value_or(QString()) : QString(),
                                                       user ? user->ageRange : std::nullopt);
    },
    ProviderLifetime::autoDispose);
