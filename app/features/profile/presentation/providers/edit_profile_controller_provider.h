#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/profile/presentation/controllers/edit_profile_controller.h"

#include <memory>

// The profile editor's controller, started from the signed-in learner's name and level; it goes with the screen.
extern const Provider<std::shared_ptr<EditProfileController>> editProfileControllerProvider;
