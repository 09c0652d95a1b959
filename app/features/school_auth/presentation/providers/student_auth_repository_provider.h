#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/school_auth/domain/repositories/student_auth_repository.h"

#include <memory>

// The pupil accounts' repository over the school data sources, the tokens, the workstation setting, the
// local store, the sync manager's merge and the session epoch.
extern const Provider<std::shared_ptr<StudentAuthRepository>> studentAuthRepositoryProvider;
