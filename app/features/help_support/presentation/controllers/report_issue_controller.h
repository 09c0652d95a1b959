#pragma once

#include "app/core/config/app_build_info.h"
#include "app/core/utils/notifier.h"
#include "app/features/help_support/domain/repositories/support_repository.h"

#include <memory>
#include <optional>

struct ReportIssueState {
    enum class Status { idle, running, done, failed };
    Status status = Status::idle;
    // The failure's text while failed.
    QString error{};
    bool isRunning() const { return status == Status::running; }
    bool operator==(const ReportIssueState &) const = default;
};

// Sends an issue report with the program's version and platform; any error becomes the failed state.
class ReportIssueController : public Notifier<ReportIssueState> {
    Q_OBJECT
public:
    struct Dependencies {
        std::shared_ptr<SupportRepository> repository;
        // None when the program's build information could not be read: the report then fails.
        std::optional<AppBuildInfo> buildInfo;
    };
    explicit ReportIssueController(Dependencies dependencies);

    // Nothing while a report runs.
    QCoro::Task<void> submitReport(QString title, QString description);

private:
    Dependencies d_;
};
