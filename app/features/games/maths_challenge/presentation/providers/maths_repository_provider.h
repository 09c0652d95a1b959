#pragma once

#include "app/core/providers/provider_container.h"

#include <memory>

class MathsRepository;

// Kept for the life of the container: over the live connection and the shared start gate, each read once.
extern const Provider<std::shared_ptr<MathsRepository>> mathsRepositoryProvider;
