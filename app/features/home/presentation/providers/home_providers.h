/*
 * Declares the home feature's repository, use case and controller providers so other code can
 * read, listen to or watch them through a ProviderContainer.
 */
#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/home/domain/usecases/fetch_home_data_use_case.h"
#include "app/features/home/presentation/controllers/home_controller.h"

#include <memory>

extern const Provider<std::shared_ptr<IHomeRepository>> homeRepositoryProvider;
extern const Provider<std::shared_ptr<FetchHomeDataUseCase>> fetchHomeDataUseCaseProvider;
extern const Provider<std::shared_ptr<HomeController>> homeControllerProvider;
