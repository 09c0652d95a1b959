#pragma once

#include "app/features/home/domain/repositories/i_home_repository.h"

// Nothing to load yet: an empty list at once, no I/O.
class HomeRepositoryImpl final : public IHomeRepository {
public:
    QCoro::Task<QList<HomeData>> fetchHomeData() override { co_return QList<HomeData>{}; }
};
