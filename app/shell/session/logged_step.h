#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

// Runs the step `start` makes (a throw while making it counts too); a failure is logged after `what`, never
// thrown: the session goes on without it.
QCoro::Task<void> runLoggingFailure(std::function<QCoro::Task<void>()> start, QString what);
