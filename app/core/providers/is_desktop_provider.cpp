/*
 * Always true; nothing is read from the container to decide it.
 */
#include "app/core/providers/is_desktop_provider.h"

const Provider<bool> isDesktopProvider(QStringLiteral("isDesktopProvider"), [](Ref &) { return true; });
