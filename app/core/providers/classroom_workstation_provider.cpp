/*
 * Derives the classroom-workstation answers from one shared reader: a setting that starts as a
 * loading placeholder and is replaced by a background read, a one-shot future answer, and a
 * retried question for the launch rules. The setting's background task holds only a weak reference
 * to its Ref, so a read that finishes after the provider was disposed is dropped.
 */
#include "app/core/providers/classroom_workstation_provider.h"

#include "app/core/utils/guarded_zone.h"
#include "app/core/utils/retry.h"

#include <functional>

const Provider<std::shared_ptr<const ClassroomWorkstationReader>> classroomWorkstationReaderProvider(
    QStringLiteral("classroomWorkstationReaderProvider"),
    [](Ref &) { return std::make_shared<const ClassroomWorkstationReader>(); });

const Provider<ClassroomWorkstationSetting> classroomWorkstationProvider(
    QStringLiteral("classroomWorkstationProvider"), [](Ref &ref) {
        std::shared_ptr<const ClassroomWorkstationReader> reader = ref.watch(classroomWorkstationReaderProvider);
        std::weak_ptr<Ref> weak = ref.weak_from_this();
        // The read runs detached from the build, so the provider returns at once and never blocks
        // on the file.
        spawnGuarded([weak, reader]() -> QCoro::Task<void> {
            ClassroomWorkstationSetting setting;
            try {
                setting = co_await reader->read();
            } catch (...) {
                // Already logged by the reader.
                setting = ClassroomWorkstationSetting{true, std::nullopt, false};
            }
            // Locking fails once the Ref is gone, so a read that finishes after disposal sets
            // nothing.
            if (auto self = weak.lock())
                self->setSelf(setting);
        });
        // The placeholder returned synchronously; the spawned read later replaces it through
        // setSelf with the file's answer or the failure value above.
        return ClassroomWorkstationSetting{false, std::nullopt, true};
    });

const FutureProvider<bool> isClassroomWorkstationProvider(
    QStringLiteral("isClassroomWorkstationProvider"), [](Ref &ref) -> QCoro::Task<bool> {
        return isClassroomWorkstation(ref.watch(classroomWorkstationReaderProvider));
    });

QCoro::Task<bool> askIsClassroomWorkstation(std::shared_ptr<const ClassroomWorkstationReader> reader,
                                            std::shared_ptr<TimerFactory> timers)
{
    // Wrapped in a std::function so retry can call it again for each attempt.
    std::function<QCoro::Task<bool>()> query = [reader]() { return isClassroomWorkstation(reader); };
    QCoro::Task<bool> retried = retry<bool>(std::move(query), std::move(timers));
    co_return co_await std::move(retried);
}
