/*
 * Builds the "progress not saved" confirmation in two looks. At a sign-out it is the plain confirm
 * dialog. At a start it uses the standard look, names the pupil in its detail line and is wrapped
 * in a start question layer. Both give none without showing anything once the context widget is
 * gone; otherwise they pass on what the confirm dialog returns.
 */
#include "app/shell/session/progress_not_saved_question.h"

#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/modals/confirm_dialog.h"
#include "app/shell/session/start_question_layer.h"

namespace {

const QString progressQuestionTitle = QStringLiteral("Progress not saved");
const QString progressQuestionMessage = QStringLiteral("Some progress isn't saved yet. Sign out anyway?");
const QString progressQuestionConfirm = QStringLiteral("Sign out anyway");
const QString progressQuestionCancel = QStringLiteral("Stay signed in");

} // namespace

QString progressOwnerLine(const ProgressOwner &owner)
{
    // Both parts are trimmed, so a name of only spaces counts as unknown. For example, name "  "
    // and school "Maple" gives "Signed in at Maple"; name "Ada" and no school gives "Signed in as
    // Ada".
    const QString name = owner.name.value_or(QString()).trimmed();
    const QString school = owner.school.value_or(QString()).trimmed();
    if (name.isEmpty())
        return school.isEmpty() ? QString() : QStringLiteral("Signed in at %1").arg(school);
    return school.isEmpty() ? QStringLiteral("Signed in as %1").arg(name) : QStringLiteral("Signed in as %1 (%2)").arg(name, school);
}

QCoro::Task<std::optional<bool>> askProgressNotSaved(QPointer<QWidget> context)
{
    // A null QPointer means the widget was destroyed, so no dialog is shown and the answer is the
    // same none as an unanswered question.
    if (!context)
        co_return std::nullopt;
    QCoro::Task<std::optional<bool>> asking = askConfirmDialog(context, progressQuestionConfirm, progressQuestionCancel,
                                                               progressQuestionMessage, progressQuestionTitle);
    co_return co_await std::move(asking);
}

QCoro::Task<std::optional<bool>> askProgressNotSavedAtStart(QPointer<QWidget> context, ProgressOwner owner)
{
    if (!context)
        co_return std::nullopt;
    // The tablet flag is read from the context widget's layout at the moment of asking.
    ConfirmDialogLook look = ConfirmDialogLook::standard(progressQuestionTitle, progressQuestionMessage, progressQuestionCancel,
                                                         progressQuestionConfirm, ResponsiveLayout::isTablet(context));
    look.detail = progressOwnerLine(owner);
    // Each card the dialog creates is handed to a new StartQuestionLayer, which gives it the
    // start's look instead of the plain modal.
    QCoro::Task<std::optional<bool>> asking =
        askConfirmDialog(context, std::move(look), [](ConfirmDialog *card) { return new StartQuestionLayer(card); });
    co_return co_await std::move(asking);
}
