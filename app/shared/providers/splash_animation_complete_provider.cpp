/*
 * Declares a named provider whose factory makes a new shared SplashAnimationFlag each time the
 * container builds it.
 */
#include "app/shared/providers/splash_animation_complete_provider.h"

const Provider<std::shared_ptr<SplashAnimationFlag>> splashAnimationCompleteProvider(
    QStringLiteral("splashAnimationCompleteProvider"), [](Ref &) { return std::make_shared<SplashAnimationFlag>(); });
