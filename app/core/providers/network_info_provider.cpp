#include "app/core/providers/network_info_provider.h"

const Provider<std::shared_ptr<INetworkInfo>> networkInfoProvider(
    QStringLiteral("networkInfoProvider"), [](Ref &) -> std::shared_ptr<INetworkInfo> { return nullptr; });
