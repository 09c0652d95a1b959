/*
 * Wraps a shared home repository so that callers fetch home data by invoking the use case; the
 * call forwards straight to the repository.
 */
#pragma once

#include "app/features/home/domain/repositories/i_home_repository.h"

#include <memory>

class FetchHomeDataUseCase {
public:
    explicit FetchHomeDataUseCase(std::shared_ptr<IHomeRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<QList<HomeData>> operator()() const { return repository_->fetchHomeData(); }

private:
    std::shared_ptr<IHomeRepository> repository_;
};
