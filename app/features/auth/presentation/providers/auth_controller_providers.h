#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/auth/presentation/controllers/auth_controller.h"
#include "app/features/auth/presentation/controllers/registration_controller.h"

#include <memory>
#include <optional>

// The screens' controllers; each goes with the last screen that watches it.
extern const Provider<std::shared_ptr<AuthController>> authControllerProvider;
extern const Provider<std::shared_ptr<RegistrationController>> registrationControllerProvider;
