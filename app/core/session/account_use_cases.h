#pragma once

#include "app/core/utils/failure.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// What the rest of the program may ask of the personal account. The account feature implements them; the shell
// hands them out (signedInUser providers), so a screen that signs out or deletes the account never names it.

// Signs the personal account out of the account store. Ending the session is the session holder's work.
class SignOutUseCase {
public:
    virtual ~SignOutUseCase() = default;
    virtual QCoro::Task<VoidResult> execute() = 0;
};

// Deletes the personal account; the password is needed for password accounts only.
class DeleteAccountUseCase {
public:
    virtual ~DeleteAccountUseCase() = default;
    virtual QCoro::Task<VoidResult> execute(std::optional<QString> password) = 0;
};

// Saves the signed-in learner's avatar key on the profile, with the registration status in the same update when
// one is given (the pupil onboarding completes with its avatar). The profile feature does it; the sign-up and the
// pupil onboarding ask for it here.
class AvatarUpdate {
public:
    virtual ~AvatarUpdate() = default;
    virtual QCoro::Task<VoidResult> execute(QString avatarKey, std::optional<QString> registrationStatus) = 0;
};
