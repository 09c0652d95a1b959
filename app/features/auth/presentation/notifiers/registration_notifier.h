#pragma once

#include "app/core/providers/provider_container.h"
#include "app/core/utils/notifier.h"
#include "app/features/auth/presentation/state/registration_state.h"

#include <memory>

// Holds the registration form's entries between its two steps. A session end discards it.
class RegistrationNotifier : public Notifier<RegistrationState> {
public:
    // The level label and the name; the avatar key starts empty again.
    void setBasicInfo(QString ageRange, QString name) { setState(RegistrationState{std::move(name), std::move(ageRange), QString()}); }
    void clear() { setState(RegistrationState{}); }
};

extern const Provider<std::shared_ptr<RegistrationNotifier>> registrationNotifierProvider;
