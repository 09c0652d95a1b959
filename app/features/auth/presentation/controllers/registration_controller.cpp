/*
 * Runs the two registration steps and the avatar change, each guarded by the busy state and
 * published as loading, then as idle or as the failure. Both registration steps send a backend
 * login whose registrationStatus records the step reached. saveBasicInfo then advances the local
 * status, and completeRegistration clears the stored answers.
 */
#include "app/features/auth/presentation/controllers/registration_controller.h"

#include "app/core/session/level_age_category.h"
#include "app/features/auth/presentation/notifiers/registration_notifier.h"

RegistrationController::RegistrationController(Dependencies dependencies, QObject *parent)
    : Notifier(AsyncValue<std::monostate>::data({}), parent), d_(std::move(dependencies))
{
}

// Returns false so a step can publish its failure and end in one co_return.
bool RegistrationController::fail(const Failure &failure)
{
    setState(AsyncValue<std::monostate>::error(failure));
    return false;
}

QCoro::Task<bool> RegistrationController::saveBasicInfo(QString name, QString levelLabel)
{
    if (isBusy())
        co_return false;
    setState(AsyncValue<std::monostate>::loading());
    const LivenessToken alive = aliveToken();
    // The answers are kept in the registration notifier before the request, so they stay even when
    // the login fails.
    d_.registration->setBasicInfo(levelLabel, name);
    LoginPayload payload;
    payload.displayName = name;
    // An unset currentEmail function leaves the email out of the JSON body.
    payload.email = d_.currentEmail ? d_.currentEmail() : std::nullopt;
    payload.ageRange = levelLabel;
    payload.ageCategory = ageCategoryForLevel(levelLabel);
    payload.registrationStatus = QStringLiteral("avatarSelection");
    QCoro::Task<Result<QJsonValue>> login = d_.loginToBackend(payload);
    const Result<QJsonValue> reply = co_await std::move(login);
    // A destroyed controller only reports the outcome and skips the status advance.
    if (!alive)
        co_return static_cast<bool>(reply);
    if (!reply)
        co_return fail(reply.error());
    QCoro::Task<void> advancing = d_.advanceRegistrationStatus(QStringLiteral("avatarSelection"));
    co_await std::move(advancing);
    // Checked again because advancing the status is awaited as well.
    if (alive)
        setState(AsyncValue<std::monostate>::data({}));
    co_return true;
}

QCoro::Task<bool> RegistrationController::completeRegistration(QString avatarKey)
{
    if (isBusy())
        co_return false;
    setState(AsyncValue<std::monostate>::loading());
    const LivenessToken alive = aliveToken();
    LoginPayload payload;
    payload.avatarKey = avatarKey;
    payload.registrationStatus = QStringLiteral("completed");
    QCoro::Task<Result<QJsonValue>> login = d_.loginToBackend(payload);
    const Result<QJsonValue> reply = co_await std::move(login);
    if (!alive)
        co_return static_cast<bool>(reply);
    if (!reply)
        co_return fail(reply.error());
    // The stored answers are cleared only after the backend has accepted the completed status.
    d_.registration->clear();
    setState(AsyncValue<std::monostate>::data({}));
    co_return true;
}

QCoro::Task<bool> RegistrationController::updateAvatar(QString avatarKey)
{
    if (isBusy())
        co_return false;
    setState(AsyncValue<std::monostate>::loading());
    const LivenessToken alive = aliveToken();
    QCoro::Task<VoidResult> update = d_.updateAvatar(avatarKey);
    const VoidResult result = co_await std::move(update);
    if (!alive)
        co_return static_cast<bool>(result);
    if (!result)
        co_return fail(result.error());
    setState(AsyncValue<std::monostate>::data({}));
    co_return true;
}
