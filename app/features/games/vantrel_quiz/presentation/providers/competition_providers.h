#pragma once

#include "app/core/providers/provider_container.h"
#include "app/features/games/vantrel_quiz/presentation/controllers/competition_controller.h"

#include <memory>

// The weekly quiz's controller, alive while a screen watches it.
extern const Provider<std::shared_ptr<CompetitionController>> competitionControllerProvider;
