#pragma once

#include "app/core/providers/async_value.h"
#include "app/core/utils/failure.h"
#include "app/core/utils/notifier.h"
#include "app/features/auth/domain/models/login_payload.h"

#include <QJsonValue>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <variant>

class RegistrationNotifier;

// The two registration steps and the avatar change of an existing profile. Idle, busy, or the failure's
// message; each operation answers whether it worked.
class RegistrationController : public Notifier<AsyncValue<std::monostate>> {
public:
    struct Dependencies {
        std::shared_ptr<RegistrationNotifier> registration;
        std::function<QCoro::Task<Result<QJsonValue>>(LoginPayload payload)> loginToBackend;
        // The account store's current user's e-mail; none without a user.
        std::function<std::optional<QString>()> currentEmail;
        std::function<QCoro::Task<void>(QString status)> advanceRegistrationStatus;
        // The profile update with only the avatar key.
        std::function<QCoro::Task<VoidResult>(QString avatarKey)> updateAvatar;
    };

    explicit RegistrationController(Dependencies dependencies, QObject *parent = nullptr);

    bool isBusy() const { return state().isLoading(); }
    QCoro::Task<bool> saveBasicInfo(QString name, QString levelLabel);
    QCoro::Task<bool> completeRegistration(QString avatarKey);
    QCoro::Task<bool> updateAvatar(QString avatarKey);

private:
    Dependencies d_;
    bool fail(const Failure &failure);
};
