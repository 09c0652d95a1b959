#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/school_auth/presentation/controllers/student_sign_in_controller.h"

#include <memory>

// The school sign-in form's controller; auto-disposed, so its lock table lasts while the login screen is in
// use. Its form is built again whenever the workstation setting's loading flag or school changes.
extern const Provider<std::shared_ptr<StudentSignInController>> studentSignInControllerProvider;

// True when the sign-in form has a chosen school (false while it loads): the login screen then opens on its
// School tab.
extern const Provider<bool> studentPrefersSchoolTabProvider;
