/*
 * Builds the network-corrected clock from the wall clock and an SNTP client aimed at the host and
 * port of the settings.
 */
#include "app/core/providers/time_service_provider.h"

#include "app/core/providers/app_settings_provider.h"
#include "app/core/providers/clock_providers.h"

const Provider<std::shared_ptr<TimeService>> timeServiceProvider(
    QStringLiteral("timeServiceProvider"), [](Ref &ref) {
        // The settings are taken once, when this provider builds its value.
        const AppSettings settings = ref.read(appSettingsProvider);
        return std::make_shared<TimeService>(
            ref.read(wallClockProvider),
            std::make_shared<SntpClient>(settings.timeServerHost, settings.timeServerPort, ref.read(timerFactoryProvider)));
    });
