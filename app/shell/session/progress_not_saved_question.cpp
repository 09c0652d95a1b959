#include "app/shell/session/progress_not_saved_question.h"

#include "app/shared/widgets/modals/confirm_dialog.h"

QCoro::Task<std::optional<bool>> askProgressNotSaved(QPointer<QWidget> context)
{
    if (!context)
        co_return std::nullopt;
    QCoro::Task<std::optional<bool>> asking =
        askConfirmDialog(context, QStringLiteral("Sign out anyway"), QStringLiteral("Stay signed in"),
                         QStringLiteral("Some progress isn't saved yet. Sign out anyway?"), QStringLiteral("Progress not saved"));
    co_return co_await std::move(asking);
}
