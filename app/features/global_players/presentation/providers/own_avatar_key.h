#pragma once

#include <QString>

#include <optional>

class ProviderContainer;

// The signed-in learner's avatar for the lobby pages: the photo of the signed-in user (read from the users row
// when there is one, else from the account service), as the home header shows it; none (the default avatar)
// when there is no user, no photo or it cannot be read.
std::optional<QString> readOwnAvatarKey(ProviderContainer &container);
