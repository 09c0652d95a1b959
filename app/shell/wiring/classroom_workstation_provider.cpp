/*
 * Provides the classroom-workstation setting. It returns a provisional value at once and starts an
 * asynchronous read that replaces it with the reader's result, or with a fallback when the read
 * throws. The weak reference drops a late result if the provider has been disposed.
 */
#include "app/core/providers/classroom_workstation_provider.h"

#include "app/core/utils/guarded_zone.h"
#include "app/features/school_auth/presentation/providers/classroom_workstation_providers.h"

const Provider<ClassroomWorkstationSetting> classroomWorkstationProvider(
    QStringLiteral("classroomWorkstationProvider"), [](Ref &ref) {
        std::shared_ptr<const ClassroomWorkstationReader> reader = ref.watch(classroomWorkstationReaderProvider);
        std::weak_ptr<Ref> weak = ref.weak_from_this();
        spawnGuarded([weak, reader]() -> QCoro::Task<void> {
            ClassroomWorkstationSetting setting;
            try {
                setting = co_await reader->read();
            } catch (...) {
                // Already logged by the reader.
                setting = ClassroomWorkstationSetting{true, std::nullopt, false};
            }
            if (auto self = weak.lock())
                self->setSelf(setting);
        });
        // The provisional value differs from the failure fallback in its first and third fields.
        return ClassroomWorkstationSetting{false, std::nullopt, true};
    });
