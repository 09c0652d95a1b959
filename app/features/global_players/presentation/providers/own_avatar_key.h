#pragma once

#include <QString>

#include <optional>

class ProviderContainer;

// The signed-in learner's avatar for the lobby pages: the signed-in user's (the users row, else the account
// service's); none (the default avatar) when there is no user or it cannot be read.
std::optional<QString> readOwnAvatarKey(ProviderContainer &container);
