#pragma once

#include "dev_backend/backend_module.h"

#include <QDate>

// Cloud sync: the learner's snapshot, the Raduza Dired tuning and the bulk upload.
class SyncModule final : public BackendModule {
public:
    QStringList schema() const override;
    void seed(BackendContext &context) override;
    void describeSeeds(BackendContext &context) override;
    void install(BackendContext &context) override;
};
