/*
 * Creates a single AppUpdateGate, shared by everyone who reads the provider.
 */
#include "app/core/providers/app_update_gate_provider.h"

const Provider<std::shared_ptr<AppUpdateGate>> appUpdateGateProvider(
    QStringLiteral("appUpdateGateProvider"), [](Ref &) { return std::make_shared<AppUpdateGate>(); });
