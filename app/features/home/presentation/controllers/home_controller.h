#pragma once

#include "app/core/providers/async_value.h"
#include "app/core/utils/notifier.h"
#include "app/features/home/domain/usecases/fetch_home_data_use_case.h"

#include <memory>

using HomeDataState = AsyncValue<QList<HomeData>>;

// Decides between the shell's loading skeleton, an error view and the tabs.
class HomeController : public Notifier<HomeDataState> {
    Q_OBJECT
public:
    // Starts the first fetch at once.
    explicit HomeController(std::shared_ptr<FetchHomeDataUseCase> fetch);

    // Loading again, then data or the error.
    void refresh();

private:
    std::shared_ptr<FetchHomeDataUseCase> fetch_;
    QCoro::Task<void> load();
};
