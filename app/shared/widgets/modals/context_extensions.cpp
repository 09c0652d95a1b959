/*
 * Keeps one application-wide modal in a static guarded pointer and routes snack-bar requests to
 * the nearest messenger. showModal always empties the slot first, then places a new OverlayModal
 * over the navigator (or the context's window), whose own close callback empties the slot again.
 * removeModal stops the modal's animation and hands it to discardWidget. The coloured snack-bar
 * helpers only pick a colour and forward to showSnackBar.
 */
#include "app/shared/widgets/modals/context_extensions.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/theme_scope.h"
#include "app/core/utils/app_logger.h"
#include "app/shared/widgets/layout/widget_disposal.h"
#include "app/shared/widgets/modals/snack_bar_messenger.h"
#include "app/shared/widgets/navigation/navigator.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace {
// The one modal slot of the application.
QPointer<OverlayModal> &modalSlot()
{
    // QPointer turns null when the modal is deleted by other means, so the slot never points at a
    // destroyed widget.
    static QPointer<OverlayModal> slot;
    return slot;
}
} // namespace

void ContextExtensions::showModal(QWidget *context, QWidget *child, ModalAlignment alignment, bool isDismissible)
{
    // Runs even for a null child, so showing nothing still clears what is shown now.
    removeModal();
    if (!child)
        return;
    QWidget *host = Navigator::of(context);
    if (!host && context)
        host = context->window();
    if (!host) {
        AppLogger::w(QStringLiteral("ContextExtensions: no view to show the modal in"));
        // The child was handed over to be shown; with no host it is deleted here rather than left
        // without a parent.
        child->deleteLater();
        return;
    }
    const int duration = ThemeScope::of(host).motion.modal;
    // Closing from inside the modal goes through removeModal, so the slot and the widget on screen
    // stay in step.
    modalSlot() = new OverlayModal(child, isDismissible, duration, [] { removeModal(); }, alignment, host);
}

void ContextExtensions::removeModal()
{
    QPointer<OverlayModal> &slot = modalSlot();
    if (!slot)
        return;
    OverlayModal *modal = slot;
    // Emptied before the modal is stopped and discarded, so a nested removeModal during the
    // discard finds nothing to do.
    slot = nullptr;
    modal->animation()->stop();
    discardWidget(modal);
}

OverlayModal *ContextExtensions::currentModal() { return modalSlot(); }

void ContextExtensions::showSnackBar(QWidget *context, const QString &message, std::optional<QColor> backgroundColor,
                                     std::optional<std::chrono::milliseconds> duration)
{
    SnackBarMessenger *messenger = SnackBarMessenger::of(context);
    if (!messenger) {
        AppLogger::w(QStringLiteral("ContextExtensions: no snack-bar messenger above the view"));
        return;
    }
    // Without a duration a snack bar stays four seconds.
    messenger->show(SnackBarRequest{message, backgroundColor, duration.value_or(std::chrono::seconds(4))});
}

void ContextExtensions::showErrorSnackBar(QWidget *context, const QString &message)
{
    showSnackBar(context, message, AppColors::redAccent());
}

void ContextExtensions::showSuccessSnackBar(QWidget *context, const QString &message)
{
    showSnackBar(context, message, AppColors::green());
}

void ContextExtensions::showInfoSnackBar(QWidget *context, const QString &message)
{
    showSnackBar(context, message, ThemeScope::of(context).primaryColor);
}
