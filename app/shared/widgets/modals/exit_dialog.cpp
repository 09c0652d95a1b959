#include "app/shared/widgets/modals/exit_dialog.h"

#include "app/core/theme/app_colors.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shared/widgets/modals/context_extensions.h"
#include "app/shared/widgets/modals/modal_container.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QPointer>
#include <QWidget>

namespace {
ExitDialog::CloseHook &closeHook()
{
    static ExitDialog::CloseHook hook;
    return hook;
}
void closeWindow(QWidget *context)
{
    if (closeHook()) {
        closeHook()(context);
        return;
    }
    if (context && context->window())
        context->window()->close();
}
} // namespace

void ExitDialog::setCloseHook(CloseHook hook) { closeHook() = std::move(hook); }
void ExitDialog::resetCloseHook() { closeHook() = nullptr; }

void ExitDialog::show(QWidget *context)
{
    QPointer<QWidget> ctx(context);
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    auto *title = new AppText(QStringLiteral("Exit App?"), AppTextVariant::headlineMedium);
    title->setFontWeight(700);
    title->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(title);
    column->box()->addDesignSpacing(16);
    auto *message = new AppText(QStringLiteral("Are you sure you want to close Vantrel Zuzu?"), AppTextVariant::bodyMedium);
    message->setColor(AppColors::black54());
    message->setTextAlign(Qt::AlignHCenter);
    column->box()->addWidget(message);
    column->box()->addDesignSpacing(32);
    auto *row = new DesignBox(QBoxLayout::LeftToRight);
    row->setDesignSpacing(16);
    auto *cancel = ConfirmDialog::questionButton(QStringLiteral("Cancel"), false, 16, 3, 16, AppTextVariant::titleMedium,
                                                 [] { ContextExtensions::removeModal(); });
    auto *exit = ConfirmDialog::questionButton(QStringLiteral("Exit"), true, 16, 3, 16, AppTextVariant::titleMedium, [ctx] {
        ContextExtensions::removeModal();
        closeWindow(ctx);
    });
    cancel->setObjectName(QStringLiteral("exitDialogCancel"));
    exit->setObjectName(QStringLiteral("exitDialogExit"));
    row->addWidget(cancel, 1);
    row->addWidget(exit, 1);
    column->box()->addLayout(row);
    ContextExtensions::showModal(context, new ModalContainer(column, true), ModalAlignment::center);
}
