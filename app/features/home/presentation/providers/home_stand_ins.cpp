#include "app/features/home/presentation/providers/home_stand_ins.h"

#include "app/features/school_auth/presentation/providers/lab_student_name_provider.h"

const Provider<std::optional<QString>> homePupilNameProvider(QStringLiteral("homePupilNameProvider"),
                                                             [](Ref &ref) { return ref.watch(labStudentNameProvider); });
