#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

// The pupil's question when something is still unsent at a sign-out: true to sign out anyway, false to stay signed
// in, none when it went unanswered (its view or navigator went).
QCoro::Task<std::optional<bool>> askProgressNotSaved(QPointer<QWidget> context);
