#pragma once

#include "app/features/games/raduza_dired/domain/models/ninja_game_config.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class AppDatabase;

// The tuning stored by the last sync, or nothing without a row. A failed read is logged and counts as no
// row, so the game plays on its built-in tuning. Never fails.
QCoro::Task<std::optional<NinjaGameConfig>> loadStoredNinjaConfig(std::shared_ptr<AppDatabase> database);
