/*
 * Provides the workstation-setting reader and a future that asks that reader whether this computer
 * is a classroom workstation.
 */
#include "app/features/school_auth/presentation/providers/classroom_workstation_providers.h"

const Provider<std::shared_ptr<const ClassroomWorkstationReader>> classroomWorkstationReaderProvider(
    QStringLiteral("classroomWorkstationReaderProvider"),
    [](Ref &) { return std::make_shared<const ClassroomWorkstationReader>(); });

const FutureProvider<bool> isClassroomWorkstationProvider(
    QStringLiteral("isClassroomWorkstationProvider"), [](Ref &ref) -> QCoro::Task<bool> {
        // The reader is watched, so a different reader yields a fresh answer.
        return isClassroomWorkstation(ref.watch(classroomWorkstationReaderProvider));
    });
