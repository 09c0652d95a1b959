/*
 * Declares the three providers that build the profile stack, from the remote source up to the use
 * case that the editor's save calls.
 */
#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/profile/data/datasources/profile_remote_data_source.h"
#include "app/features/profile/domain/repositories/profile_repository.h"
#include "app/features/profile/domain/usecases/update_profile_use_case.h"

#include <memory>

extern const Provider<std::shared_ptr<ProfileRemoteDataSource>> profileRemoteDataSourceProvider;
extern const Provider<std::shared_ptr<ProfileRepository>> profileRepositoryProvider;
extern const Provider<std::shared_ptr<UpdateProfileUseCase>> updateProfileUseCaseProvider;
