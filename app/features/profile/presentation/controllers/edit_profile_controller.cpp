/*
 * Keeps the profile editor's state and turns it into a save. Each setter copies the state, changes
 * one field and publishes the copy, so listeners always get a whole state. save marks the state as
 * saving, sends the payload through the injected updateProfile and, if the controller still lives,
 * clears saving. On success it also moves the starting point to what was sent.
 */
#include "app/features/profile/presentation/controllers/edit_profile_controller.h"

#include "app/core/session/level_age_category.h"

bool EditProfileState::canSave() const
{
    const QString trimmed = name.trimmed();
    // Both sides are trimmed, so typing " Ann " over an initial "Ann" with the same level counts
    // as no change and gives false.
    return !trimmed.isEmpty() && (trimmed != initialName.trimmed() || selectedLevel != initialLevel) && !isSaving;
}

const QStringList &EditProfileController::levels()
{
    static const QStringList list{QStringLiteral("Novice"), QStringLiteral("Apprentice"), QStringLiteral("Challenger"),
                                  QStringLiteral("Master")};
    return list;
}

EditProfileController::EditProfileController(Dependencies dependencies, QString initialName, std::optional<QString> initialLevel)
    : Notifier<EditProfileState>(EditProfileState{initialName, initialName, initialLevel, initialLevel, false}),
      d_(std::move(dependencies))
{
}

void EditProfileController::setName(const QString &name)
{
    EditProfileState next = state();
    next.name = name;
    setState(std::move(next));
}

void EditProfileController::selectLevel(const QString &level)
{
    EditProfileState next = state();
    next.selectedLevel = level;
    setState(std::move(next));
}

UpdateProfilePayload EditProfileController::payload() const
{
    UpdateProfilePayload payload;
    payload.displayName = state().name.trimmed();
    // An empty level string counts as no level, so neither ageRange nor ageCategory is sent.
    if (state().selectedLevel && !state().selectedLevel->isEmpty()) {
        payload.ageRange = *state().selectedLevel;
        payload.ageCategory = ageCategoryForLevel(*state().selectedLevel);
    }
    return payload;
}

QCoro::Task<VoidResult> EditProfileController::save()
{
    // This failure also covers a save that is already running, because isSaving makes canSave
    // false.
    if (!state().canSave())
        co_return std::unexpected(Failure::validation(QStringLiteral("Nothing to save.")));
    const UpdateProfilePayload sending = payload();
    EditProfileState busy = state();
    busy.isSaving = true;
    setState(std::move(busy));
    // The token is taken before the await. If the controller is gone when the update ends, the
    // result is returned without touching its state.
    const LivenessToken alive = aliveToken();
    auto update = d_.updateProfile;
    QCoro::Task<VoidResult> running = update(sending);
    VoidResult result = co_await std::move(running);
    if (!alive)
        co_return result;
    EditProfileState next = state();
    next.isSaving = false;
    if (result) {
        // Saved: what was sent is the new starting point.
        next.initialName = *sending.displayName;
        next.initialLevel = next.selectedLevel;
    }
    setState(std::move(next));
    co_return result;
}
