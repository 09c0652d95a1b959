/*
 * Runs one issue report at a time through the repository, with the build's version and platform
 * and "Unknown" as the device model. The outcome becomes a done or a failed state.
 */
#include "app/features/help_support/presentation/controllers/report_issue_controller.h"

#include "app/core/exceptions/app_exception.h"

#include <exception>

ReportIssueController::ReportIssueController(Dependencies dependencies) : d_(std::move(dependencies)) {}

QCoro::Task<void> ReportIssueController::submitReport(QString title, QString description)
{
    if (state().isRunning())
        co_return;
    setState(ReportIssueState{ReportIssueState::Status::running, {}});
    // The token and the repository copy outlive a controller destroyed during the await. If the
    // controller is gone, no state is set.
    const LivenessToken alive = aliveToken();
    std::shared_ptr<SupportRepository> repository = d_.repository;
    bool failed = false;
    QString error;
    try {
        // Without build information, the report fails before any request is made, and this text
        // becomes the error.
        if (!d_.buildInfo)
            throw AppException(QStringLiteral("The program's version could not be read."));
        const AppBuildInfo info = *d_.buildInfo;
        QCoro::Task<void> sending = repository->reportIssue(info.appVersion, description, QStringLiteral("Unknown"), info.platform, title);
        co_await std::move(sending);
    } catch (const AppException &e) {
        failed = true;
        error = e.toString();
    } catch (const std::exception &e) {
        failed = true;
        error = QString::fromUtf8(e.what());
    }
    if (!alive)
        co_return;
    // An exception with an empty message still leaves readable text in the failed state.
    if (failed && error.isEmpty())
        error = QStringLiteral("The report could not be sent.");
    if (!failed)
        setState(ReportIssueState{ReportIssueState::Status::done, {}});
    else
        setState(ReportIssueState{ReportIssueState::Status::failed, error});
}
