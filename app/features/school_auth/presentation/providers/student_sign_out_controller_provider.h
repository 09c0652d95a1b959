#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/school_auth/presentation/controllers/student_sign_out_controller.h"

#include <memory>

// Auto-disposed: lives while a pupil's sign-out from a screen or a classroom guard listens to it.
extern const Provider<std::shared_ptr<StudentSignOutController>> studentSignOutControllerProvider;
