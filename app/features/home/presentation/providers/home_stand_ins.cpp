#include "app/features/home/presentation/providers/home_stand_ins.h"

const Provider<AsyncValue<std::optional<AuthUser>>> homeAccountUserProvider(
    QStringLiteral("homeAccountUserProvider"), [](Ref &) { return AsyncValue<std::optional<AuthUser>>::data(std::nullopt); });

const Provider<std::optional<QString>> homePupilNameProvider(QStringLiteral("homePupilNameProvider"),
                                                             [](Ref &) { return std::optional<QString>(); });

const Provider<PupilSignOutFlow> pupilSignOutFlowProvider(QStringLiteral("pupilSignOutFlowProvider"), [](Ref &) -> PupilSignOutFlow {
    return [](QPointer<QWidget>, ProviderContainer &) -> QCoro::Task<bool> { co_return false; };
});
