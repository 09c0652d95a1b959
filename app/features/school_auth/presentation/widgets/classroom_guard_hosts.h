#pragma once

#include "app/core/providers/provider_container.h"

#include <QWidget>

#include <functional>

class Navigator;

// Wraps `view` in the classroom guards, outermost first: LabInputListener, IdleWarningHost,
// LabCloseWarningHost; the last two open their dialogs on `rootNavigator`. Each always shows its child; the
// guards act only on a classroom workstation with a pupil signed in.
QWidget *wrapInClassroomGuards(ProviderContainer &container, QWidget *view, std::function<Navigator *()> rootNavigator);
