#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/school_auth/presentation/controllers/student_onboarding_controller.h"

#include <memory>

// The pupil onboarding's controller; it goes with its screen, so a save error of one visit is gone on the next.
extern const Provider<std::shared_ptr<StudentOnboardingController>> studentOnboardingControllerProvider;
