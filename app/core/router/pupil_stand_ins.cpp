#include "app/core/router/pupil_stand_ins.h"

const Provider<bool> studentPrefersSchoolTabStandInProvider(QStringLiteral("studentPrefersSchoolTabProvider"),
                                                             [](Ref &) { return false; });
