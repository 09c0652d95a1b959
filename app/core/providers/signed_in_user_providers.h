#pragma once

#include "app/core/providers/async_value.h"
#include "app/core/providers/provider_container.h"
#include "app/core/session/account_use_cases.h"
#include "app/core/session/auth_user.h"

#include <memory>
#include <optional>

// Who is signed in, and what a screen may do about it, for every feature. Defined in
// app/shell/wiring/signed_in_user_providers.cpp, which wires them to the account and profile features.

// The personal account's user: the current one, then every sign-in, sign-out and profile change.
extern const Provider<AsyncValue<std::optional<AuthUser>>> authStateChangesProvider;
// The signed-in learner: the local users row of the session user, else the account store's latest user,
// else the account store's current one.
extern const Provider<std::optional<AuthUser>> currentUserProvider;
// The signed-in pupil's display name for the classroom header: the local user's name when that user is the
// session's pupil; none for a personal session or while the row is not there.
extern const Provider<std::optional<QString>> labStudentNameProvider;
extern const Provider<std::shared_ptr<SignOutUseCase>> signOutUseCaseProvider;
extern const Provider<std::shared_ptr<DeleteAccountUseCase>> deleteAccountUseCaseProvider;
// The profile's avatar save, taken by the registration and the pupil onboarding when they save an avatar.
extern const Provider<std::shared_ptr<AvatarUpdate>> avatarUpdateProvider;
