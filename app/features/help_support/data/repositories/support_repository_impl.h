#pragma once

#include "app/features/help_support/domain/repositories/support_repository.h"

#include <memory>

class APIClient;

// POST "/support/report-issue" with the five texts; the reply's body is not used.
class SupportRepositoryImpl final : public SupportRepository {
public:
    explicit SupportRepositoryImpl(std::shared_ptr<APIClient> client);
    QCoro::Task<void> reportIssue(QString appVersion, QString description, QString deviceModel, QString platform,
                                  QString title) override;

private:
    std::shared_ptr<APIClient> client_;
};
