/*
 * Runs an action between a busy report and a blocking loading card, then turns its outcome into an
 * error snack bar or a true result.
 */
#include "app/shared/widgets/modals/async_action_helper.h"

#include "app/core/utils/event_dispatch.h"
#include "app/shared/widgets/modals/app_loading_card.h"
#include "app/shared/widgets/modals/context_extensions.h"

#include <exception>

QCoro::Task<bool> AsyncActionHelper::run(QPointer<QWidget> context,
                                         std::function<QCoro::Task<std::optional<Failure>>()> action,
                                         QString loadingText, StateChange onStateChange)
{
    if (onStateChange)
        onStateChange(true);
    if (context)
        ContextExtensions::showModal(context, new AppLoadingCard(loadingText), ModalAlignment::center, false);

    bool yielded = false;
    std::optional<Failure> failure;
    std::exception_ptr thrown;
    // An exception from starting or awaiting the action is captured rather than propagated, so the
    // card still gets removed.
    try {
        QCoro::Task<std::optional<Failure>> task = action();
        failure = co_await std::move(task);
        yielded = true;
    } catch (...) {
        thrown = std::current_exception();
    }

    bool result = false;
    std::exception_ptr reportError;
    // Showing the snack bar may itself throw; that error is held until the modal is removed and
    // the busy report cleared, then rethrown.
    try {
        if (context) {
            if (!yielded)
                ContextExtensions::showErrorSnackBar(context, exceptionText(thrown));
            else if (failure)
                ContextExtensions::showErrorSnackBar(context, failure->message);
            else
                result = true;
        }
    } catch (...) {
        reportError = std::current_exception();
    }

    // Called whether or not the context still exists.
    ContextExtensions::removeModal();
    if (context && onStateChange)
        onStateChange(false);
    if (reportError)
        std::rethrow_exception(reportError);
    co_return result;
}
