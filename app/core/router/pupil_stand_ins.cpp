#include "app/core/router/pupil_stand_ins.h"

const Provider<bool> studentPrefersSchoolTabStandInProvider(QStringLiteral("studentPrefersSchoolTabProvider"),
                                                             [](Ref &) { return false; });

const Provider<std::optional<bool>> isClassroomWorkstationStandInProvider(
    QStringLiteral("isClassroomWorkstationProvider"), [](Ref &) -> std::optional<bool> { return false; });
