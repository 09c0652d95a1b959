/*
 * The default value comes from makeAudioService; any override replaces it.
 */
#include "app/core/providers/audio_service_provider.h"

const Provider<std::shared_ptr<AudioService>> audioServiceProvider(
    QStringLiteral("audioServiceProvider"), [](Ref &) { return makeAudioService(); });
