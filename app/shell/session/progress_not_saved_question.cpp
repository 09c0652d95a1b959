#include "app/shell/session/progress_not_saved_question.h"

#include "app/shared/widgets/modals/confirm_dialog.h"

QString progressOwnerLine(const ProgressOwner &owner)
{
    const QString name = owner.name.value_or(QString()).trimmed();
    const QString school = owner.school.value_or(QString()).trimmed();
    if (name.isEmpty())
        return school.isEmpty() ? QString() : QStringLiteral("Signed in at %1").arg(school);
    return school.isEmpty() ? QStringLiteral("Signed in as %1").arg(name) : QStringLiteral("Signed in as %1 (%2)").arg(name, school);
}

QCoro::Task<std::optional<bool>> askProgressNotSaved(QPointer<QWidget> context, ProgressOwner owner)
{
    if (!context)
        co_return std::nullopt;
    QCoro::Task<std::optional<bool>> asking =
        askConfirmDialog(context, QStringLiteral("Sign out anyway"), QStringLiteral("Stay signed in"),
                         QStringLiteral("Some progress isn't saved yet. Sign out anyway?"), QStringLiteral("Progress not saved"),
                         ConfirmTone::danger, progressOwnerLine(owner));
    co_return co_await std::move(asking);
}
