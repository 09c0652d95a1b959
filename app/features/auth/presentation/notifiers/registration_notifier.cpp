/*
 * Exposes one fresh, empty RegistrationNotifier per container, with the auto-dispose lifetime.
 */
#include "app/features/auth/presentation/notifiers/registration_notifier.h"

const Provider<std::shared_ptr<RegistrationNotifier>> registrationNotifierProvider(
    QStringLiteral("registrationNotifierProvider"), [](Ref &) { return std::make_shared<RegistrationNotifier>(); },
    ProviderLifetime::autoDispose);
