/*
 * Builds and shows a centred confirmation modal: a round badge, a title, a message and a row with
 * cancel and confirm buttons, all styled from the content struct. Cancel, the container's own
 * dismiss callback and confirm each remove the modal. Confirm then also runs onConfirm. The
 * function returns the modal container it showed.
 */
#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_confirm_dialog.h"

#include "app/features/games/vantrel_quiz/presentation/widgets/quiz_round_badge.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/design_box.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/modals/modal_container.h"
#include "app/shared/widgets/typography/app_text.h"

namespace {

// The label is both the visible text and the accessible name. The object name is the prefix plus
// the label, so two buttons with the same label share an object name.
AppPressedContainer *quizConfirmDialogButton(const QuizConfirmDialogContent &content, const QuizConfirmDialogButton &look,
                                             std::function<void()> onTap)
{
    auto *t = new AppText(look.label, AppTextVariant::titleMedium);
    t->setFontWeight(700);
    t->setColor(look.text);
    t->setTextAlign(Qt::AlignHCenter);
    // The text ignores the mouse so presses reach the container underneath.
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *button = new AppPressedContainer(t, look.face);
    button->setObjectName(content.buttonNamePrefix + look.label);
    button->setAccessibleName(look.label);
    button->setShadowColor(look.edge);
    button->setPadding(content.buttonPadding);
    button->setOnTap(std::move(onTap));
    return button;
}

} // namespace

QWidget *showQuizConfirmDialog(QWidget *context, const QuizConfirmDialogContent &content, std::function<void()> onConfirm)
{
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->setObjectName(content.objectName);
    column->box()->setDesignSpacing(12);
    column->box()->addWidget(new QuizRoundBadge(content.icon, content.accent, content.badgeSize, content.iconSize, content.badgeOpacity), 0, Qt::AlignHCenter);
    auto *title = new AppText(content.title, AppTextVariant::headlineSmall);
    title->setFontWeight(content.titleWeight);
    title->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(title);
    auto *message = new AppText(content.message, AppTextVariant::bodyMedium);
    message->setColor(content.messageColor);
    message->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(message);
    column->box()->addDesignSpacing(8);
    auto *row = new DesignBox(QBoxLayout::LeftToRight);
    row->setDesignSpacing(content.buttonSpacing);
    // Both buttons get stretch 1, so they share the row's width equally.
    row->addWidget(quizConfirmDialogButton(content, content.cancel, [] { ContextExtensions::removeModal(); }), 1);
    row->addWidget(quizConfirmDialogButton(content, content.confirm,
                                           [onConfirm] {
                                               // The modal is removed before the callback runs; a
                                               // null onConfirm only closes the dialog.
                                               ContextExtensions::removeModal();
                                               if (onConfirm)
                                                   onConfirm();
                                           }),
                   1);
    column->box()->addLayout(row);
    // The dismiss callback given to the container removes the modal, the same as cancel.
    auto *card = new ModalContainer(column, true, [] { ContextExtensions::removeModal(); });
    ContextExtensions::showModal(context, card, ModalAlignment::center);
    // Returns the container, not the inner column.
    return card;
}
