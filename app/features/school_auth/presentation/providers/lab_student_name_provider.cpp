/*
 * Derives the classroom header's pupil name from the session and the local user row. It yields
 * none unless the session belongs to a pupil and the loaded row carries that pupil's uid.
 */
#include "app/features/school_auth/presentation/providers/lab_student_name_provider.h"

#include "app/core/providers/progress_providers.h"
#include "app/core/providers/session_providers.h"

const Provider<std::optional<QString>> labStudentNameProvider(
    QStringLiteral("labStudentNameProvider"),
    [](Ref &ref) -> std::optional<QString> {
        // select rebuilds this only when the pupil id changes, not on every session update.
        const std::optional<QString> pupilId =
            ref.select(sessionStateProvider, [](const SessionState &s) { return s.isStudent ? s.userId : std::nullopt; });
        if (!pupilId)
            return std::nullopt;
        const std::optional<std::optional<AuthUser>> user = ref.watch(localUserProvider).valueOrNull();
        if (!user || !*user || (*user)->uid != *pupilId)
            return std::nullopt;
        return (*user)->displayName;
    },
    ProviderLifetime::autoDispose);
