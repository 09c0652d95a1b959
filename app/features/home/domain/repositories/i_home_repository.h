/*
 * Abstract source of the home shell's data, fetched as an awaitable list.
 */
#pragma once

#include "app/features/home/domain/entities/home_data.h"

#include <QList>

#include <qcoro/qcorotask.h>

class IHomeRepository {
public:
    virtual ~IHomeRepository() = default;
    virtual QCoro::Task<QList<HomeData>> fetchHomeData() = 0;
};
