#pragma once

#include "app/core/providers/async_value.h"
#include "app/core/utils/failure.h"
#include "app/core/utils/notifier.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <variant>

// The pupil's one onboarding step: saves the chosen avatar with the finished registration and moves the
// session on, or ends the session when the pupil backs out. Idle, loading while it saves, or the failure.
class StudentOnboardingController : public Notifier<AsyncValue<std::monostate>> {
public:
    struct Dependencies {
        // The session's user id; none once the session has ended.
        std::function<std::optional<QString>()> userId;
        // Saves the avatar key with the registration status "completed".
        std::function<QCoro::Task<VoidResult>(QString avatarKey)> saveAvatar;
        std::function<QCoro::Task<void>(QString status)> advanceRegistrationStatus;
        // Ends the session as a sign-out.
        std::function<QCoro::Task<void>()> endSession;
    };

    explicit StudentOnboardingController(Dependencies dependencies, QObject *parent = nullptr);

    bool isSaving() const { return saving_; }
    QCoro::Task<void> complete(QString avatarKey);
    QCoro::Task<void> cancel();

private:
    Dependencies d_;
    bool saving_ = false;
};
