/*
 * Gives the home the signed-in pupil's name by watching labStudentNameProvider, so it recomputes
 * whenever that one changes.
 */
#include "app/features/home/presentation/providers/home_stand_ins.h"

#include "app/core/providers/signed_in_user_providers.h"

const Provider<std::optional<QString>> homePupilNameProvider(QStringLiteral("homePupilNameProvider"),
                                                             [](Ref &ref) { return ref.watch(labStudentNameProvider); });
