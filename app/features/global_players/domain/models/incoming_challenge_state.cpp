/*
 * Gives each display type a readable name for logs.
 */
#include "app/features/global_players/domain/models/incoming_challenge_state.h"

QString toString(IncomingChallengeDisplayType type)
{
    switch (type) {
    case IncomingChallengeDisplayType::toast: return QStringLiteral("IncomingChallengeDisplayType.toast");
    case IncomingChallengeDisplayType::modal: return QStringLiteral("IncomingChallengeDisplayType.modal");
    // none breaks out to the shared return below. That return also catches any value outside the
    // three enumerators.
    case IncomingChallengeDisplayType::none: break;
    }
    return QStringLiteral("IncomingChallengeDisplayType.none");
}
