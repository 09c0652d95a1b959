#pragma once

#include "app/core/providers/provider_container.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

// The pupil's interactive sign-out from `view`: confirmation, the saving dialog while unsent progress is
// uploaded, and a second question when something would be lost. True when the pupil was signed out.
QCoro::Task<bool> runStudentSignOutFlow(QPointer<QWidget> view, ProviderContainer &container);
