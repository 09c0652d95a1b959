#pragma once

#include "app/features/games/zuno/domain/models/zuno_state.h"

#include <qcoro/qcorotask.h>

#include <memory>

class QWidget;
class ZunoController;

// Closes every run: celebrates a win with its stars or explains a failure, and leads on through its one
// button only (a tap outside or Escape leaves it open).
class ZunoResultDialog {
public:
    // Completes when the dialog has closed.
    static QCoro::Task<void> show(QWidget *context, ZunoState state, std::shared_ptr<ZunoController> controller);
};
