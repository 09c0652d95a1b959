/*
 * Puts a Cancel/Quit confirm card in the modal slot over the screen so that at most one of the two
 * callbacks runs. A shared flag records that a button answered, and the card's destroyed handler
 * runs onStay only while that flag is still false.
 */
#include "app/features/games/raduza_dired/presentation/widgets/ninja_forfeit_question.h"

#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/context_extensions.h"

#include <memory>

ConfirmDialog *showNinjaForfeitQuestion(QWidget *screen, const QString &title, const QString &message,
                                        std::function<void()> onQuit, std::function<void()> onStay)
{
    auto answered = std::make_shared<bool>(false);
    auto *dialog = new ConfirmDialog(
        title, message, QStringLiteral("Cancel"), QStringLiteral("Quit"),
        [answered, onQuit = std::move(onQuit), onStay](bool quit) {
            *answered = true;
            // The flag is set before this, so if removing the modal destroys the card at once, the
            // destroyed handler does not run onStay a second time.
            ContextExtensions::removeModal();
            if (quit && onQuit)
                onQuit();
            else if (!quit && onStay)
                onStay();
        },
        screen);
    // Any other way out (a tap outside, the modal slot cleared) counts as "Cancel".
    QObject::connect(dialog, &QObject::destroyed, screen, [answered, onStay]() {
        if (!*answered && onStay)
            onStay();
    });
    ContextExtensions::showModal(screen, dialog, ModalAlignment::center, true);
    return dialog;
}
