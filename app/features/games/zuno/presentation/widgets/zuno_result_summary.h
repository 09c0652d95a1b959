#pragma once

#include "app/features/games/zuno/domain/models/zuno_state.h"

#include <QColor>
#include <QString>
#include <QStringList>

// What the result dialog says about a finished run: worked out from the state alone, so the dialog and its
// tests read the same decisions.
struct ZunoResultSummary {
    enum class Action { home, nextLevel, tryAgain };

    bool win = false;
    QString title;
    QColor titleColor;
    int filledStars = 0;  // of three, for a win
    QStringList lines;    // under the stars, or the failure text
    QString buttonLabel;
    Action action = Action::tryAgain;

    static ZunoResultSummary of(const ZunoState &state);
    static QColor amber();
};
