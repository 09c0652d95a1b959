#pragma once

#include <QJsonValue>

#include <optional>

// The seed of a live match as the server sends it: a whole JSON number (exact in 64 bits when the parser kept it
// as an integer, else below 2^53) or a text of decimal digits only (no sign, no spaces), read as a 64-bit integer. A fraction, any other text, a number outside
// the 64-bit range or anything else gives none.
std::optional<qint64> matchSeed(const QJsonValue &value);
