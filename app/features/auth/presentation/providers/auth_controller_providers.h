#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/session/auth_user.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/auth/presentation/controllers/registration_controller.h"

#include <memory>
#include <optional>

// The signed-in learner: the local users row of the session user, else the account store's latest user,
// else the repository's current one.
extern const Provider<std::optional<AuthUser>> currentUserProvider;
// The screens' controllers; each goes with the last screen that watches it.
extern const Provider<std::shared_ptr<AuthController>> authControllerProvider;
extern const Provider<std::shared_ptr<RegistrationController>> registrationControllerProvider;
