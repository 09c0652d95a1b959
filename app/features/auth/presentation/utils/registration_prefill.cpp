/*
 * Derives the name step's prefill from the signed-in account and maps a stored avatar key to its
 * zero-based index; both are free functions with no shared state.
 */
#include "app/features/auth/presentation/utils/registration_prefill.h"

#include "app/core/constants/app_images.h"

NamePrefill registrationNamePrefill(const std::optional<QString> &displayName, bool hasUser,
                                    const QList<AccountProviderName> &providers)
{
    QString name = displayName.value_or(QString());
    // Providers are searched only when the account name is empty and a user exists; the first
    // Google or Apple entry with a non-empty name wins.
    if (name.isEmpty() && hasUser) {
        for (const AccountProviderName &p : providers) {
            if ((p.providerId == QLatin1String("google.com") || p.providerId == QLatin1String("apple.com"))
                && !p.displayName.isEmpty()) {
                name = p.displayName;
                break;
            }
        }
    }
    const QString trimmed = name.trimmed();
    // "Player " trims to "player" and gives nothing; a name of only spaces passes here and yields
    // empty text with fromAccount false.
    if (name.isEmpty() || trimmed.toLower() == QLatin1String("player"))
        return {};
    // " Ann " gives {"Ann", false}; "Anna" gives {"Anna", true}.
    return NamePrefill{trimmed, trimmed.size() >= 4};
}

std::optional<int> preselectedAvatarIndex(const std::optional<QString> &photoUrl)
{
    if (!photoUrl || !photoUrl->startsWith(QLatin1String("avatar_")))
        return std::nullopt;
    // mid(7) drops the seven characters of "avatar_": "avatar_12" parses to 12 and returns 11.
    const std::optional<int> n = AppImages::parseKeyNumber(photoUrl->mid(7));
    if (!n || *n < 1 || *n > AppImages::avatarCount)
        return std::nullopt;
    return *n - 1;
}
