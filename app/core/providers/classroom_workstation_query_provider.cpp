/*
 * A placeholder query that answers false on every call without reading anything.
 */
#include "app/core/providers/classroom_workstation_query_provider.h"

const Provider<ClassroomWorkstationQuery> classroomWorkstationQueryProvider(
    QStringLiteral("classroomWorkstationQueryProvider"), [](Ref &) -> ClassroomWorkstationQuery {
        return []() -> QCoro::Task<bool> { co_return false; };
    });
