/*
 * Connects an auth controller's state changes to an error snack bar that appears only on the
 * transition into an error.
 */
#include "app/features/auth/presentation/widgets/auth_error_snack.h"

#include "app/shared/widgets/modals/context_extensions.h"

#include <QWidget>

#include <memory>

void showEachNewError(QWidget *screen, const Notifier<AsyncValue<std::monostate>> *controller,
                      std::function<void()> afterShown)
{
    // Shared so the lambda keeps it across calls; seeded with the current state so an error
    // already present at connect time is not shown.
    auto hadError = std::make_shared<bool>(controller->state().hasError());
    // The screen is the context object, so the connection ends when the screen is destroyed.
    QObject::connect(controller, &NotifierBase::stateChanged, screen, [screen, controller, hadError, afterShown]() {
        const AsyncValue<std::monostate> &state = controller->state();
        const bool fresh = state.hasError() && !*hadError;
        *hadError = state.hasError();
        if (!fresh)
            return;
        ContextExtensions::showErrorSnackBar(screen, state.errorMessage());
        if (afterShown)
            afterShown();
    });
}
