/*
 * Holds the selected tab index and signals listeners when it moves.
 */
#include "app/features/home/presentation/providers/navbar_index_provider.h"

void NavbarIndexNotifier::setIndex(int index)
{
    // Setting the current index again emits nothing, so listeners such as the home screen update
    // only on a real change.
    if (index == index_)
        return;
    index_ = index;
    emit indexChanged(index_);
}

const Provider<std::shared_ptr<NavbarIndexNotifier>> navbarIndexProvider(
    QStringLiteral("navbarIndexProvider"), [](Ref &) { return std::make_shared<NavbarIndexNotifier>(); },
    ProviderLifetime::autoDispose);
