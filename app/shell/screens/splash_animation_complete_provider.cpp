/*
 * Defines splashAnimationCompleteProvider. Its factory ignores the Ref and makes a new
 * SplashAnimationFlag, which starts false.
 */
#include "app/shell/screens/splash_animation_complete_provider.h"

const Provider<std::shared_ptr<SplashAnimationFlag>> splashAnimationCompleteProvider(
    QStringLiteral("splashAnimationCompleteProvider"), [](Ref &) { return std::make_shared<SplashAnimationFlag>(); });
