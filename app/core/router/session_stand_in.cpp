/*
 * Gives each container one empty session-state holder for the router to read.
 */
#include "app/core/router/session_stand_in.h"

const Provider<std::shared_ptr<SessionStateSource>> sessionStandInProvider(
    QStringLiteral("sessionStandInProvider"), [](Ref &) { return std::make_shared<SessionStateSource>(); });
