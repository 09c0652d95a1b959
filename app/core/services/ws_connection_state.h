#pragma once

#include <QString>

// The state of the live connection, in this order.
enum class WsConnectionState { disconnected, connecting, connected, reconnecting };

QString wsConnectionStateName(WsConnectionState state);
