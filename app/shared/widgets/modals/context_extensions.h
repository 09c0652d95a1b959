#pragma once

#include "app/shared/widgets/modals/overlay_modal.h"

#include <QColor>
#include <QString>

#include <chrono>
#include <optional>

class QWidget;

// The operations every view offers: the single application-wide modal slot and the snack bars.
class ContextExtensions {
public:
    // Shows `child` as the modal over the navigator nearest to `context`, replacing any modal shown now.
    static void showModal(QWidget *context, QWidget *child, ModalAlignment alignment = ModalAlignment::center,
                          bool isDismissible = true);
    // Closes the modal shown now, at once and without an exit animation; nothing when none is shown.
    static void removeModal();
    // The modal in the slot, or null.
    static OverlayModal *currentModal();

    static void showSnackBar(QWidget *context, const QString &message, std::optional<QColor> backgroundColor = std::nullopt,
                             std::optional<std::chrono::milliseconds> duration = std::nullopt);
    static void showErrorSnackBar(QWidget *context, const QString &message);
    static void showSuccessSnackBar(QWidget *context, const QString &message);
    static void showInfoSnackBar(QWidget *context, const QString &message);
};
