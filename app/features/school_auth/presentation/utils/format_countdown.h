#pragma once

#include <QString>

// The lockout countdown: "m:ss" below one hour, "h:mm:ss" from one hour on. Negative input reads "0:00".
QString formatCountdown(qint64 seconds);
