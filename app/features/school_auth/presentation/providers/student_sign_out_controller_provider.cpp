/*
 * Builds the pupil sign-out controller from the session epoch, the pupil sessions and the session
 * service. Each is read once at build rather than watched, under an auto-dispose lifetime.
 */
#include "app/features/school_auth/presentation/providers/student_sign_out_controller_provider.h"

#include "app/core/providers/session_providers.h"

const Provider<std::shared_ptr<StudentSignOutController>> studentSignOutControllerProvider(
    QStringLiteral("studentSignOutControllerProvider"),
    [](Ref &ref) {
        StudentSignOutController::Dependencies d;
        d.epoch = ref.read(sessionEpochProvider);
        d.pupils = ref.read(pupilSessionsProvider);
        d.session = ref.read(sessionLifecycleServiceProvider);
        return std::make_shared<StudentSignOutController>(std::move(d));
    },
    ProviderLifetime::autoDispose);
