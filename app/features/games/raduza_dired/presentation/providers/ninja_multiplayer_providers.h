#pragma once

#include "app/core/providers/provider_container.h"

#include <memory>

class NinjaMultiplayerController;
class NinjaMultiplayerRepository;

// Over the live connection and the shared start gate; disposing it sends what its batch holds.
extern const Provider<std::shared_ptr<NinjaMultiplayerRepository>> ninjaMultiplayerRepositoryProvider;
// Auto-dispose: a duel lives as long as its screen; disposal stops every timer and listener.
extern const Provider<std::shared_ptr<NinjaMultiplayerController>> ninjaMultiplayerControllerProvider;
