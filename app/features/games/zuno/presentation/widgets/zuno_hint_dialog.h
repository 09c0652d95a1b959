#pragma once

#include "app/features/games/zuno/domain/models/zuno_state.h"

#include <qcoro/qcorotask.h>

class QWidget;

// The level's hint over the puzzle; closed by its button, a tap outside or Escape.
class ZunoHintDialog {
public:
    // Completes when the dialog has closed.
    static QCoro::Task<void> show(QWidget *context, ZunoState state);
};
