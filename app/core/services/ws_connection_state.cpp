/*
 * Turns each connection state into the lowercase name it is known by.
 */
#include "app/core/services/ws_connection_state.h"

QString wsConnectionStateName(WsConnectionState state)
{
    switch (state) {
    case WsConnectionState::disconnected: return QStringLiteral("disconnected");
    case WsConnectionState::connecting: return QStringLiteral("connecting");
    case WsConnectionState::connected: return QStringLiteral("connected");
    case WsConnectionState::reconnecting: return QStringLiteral("reconnecting");
    }
    // A value outside the four enumerators, such as a cast integer, falls back to "disconnected".
    return QStringLiteral("disconnected");
}
