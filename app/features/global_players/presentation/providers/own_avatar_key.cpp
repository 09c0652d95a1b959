#include "app/features/global_players/presentation/providers/own_avatar_key.h"

#include "app/core/providers/provider_container.h"
#include "app/core/utils/app_logger.h"
#include "app/core/providers/signed_in_user_providers.h"

std::optional<QString> readOwnAvatarKey(ProviderContainer &container)
{
    // Only a picture: a user that cannot be read leaves the default avatar.
    try {
        const std::optional<AuthUser> user = container.read(currentUserProvider);
        return user ? user->photoUrl : std::nullopt;
    } catch (...) {
        AppLogger::w(QStringLiteral("Lobby: no signed-in user to take the avatar from"));
        return std::nullopt;
    }
}
