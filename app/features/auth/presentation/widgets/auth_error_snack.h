#pragma once

#include "app/core/providers/async_value.h"
#include "app/core/utils/notifier.h"

#include <functional>
#include <variant>

class QWidget;

// Shows each new failure of an auth controller once, in an error snack bar over `screen`: when its state turns
// into an error, not again while it stays one. `afterShown` runs after the snack (to give the focus back, say).
void showEachNewError(QWidget *screen, const Notifier<AsyncValue<std::monostate>> *controller,
                      std::function<void()> afterShown = {});
