#pragma once

#include <QString>

class ProviderContainer;
class QWidget;
template <typename T>
class Provider;

// The sign-in and registration screens as the route table builds them, wired to the container's
// controllers and the router.
namespace auth_screens {

// `schoolPreferred` tells whether the School tab is preferred; `schoolView` builds the pupil's view.
QWidget *login(ProviderContainer &container, const Provider<bool> &schoolPreferred);
QWidget *signup(ProviderContainer &container);
QWidget *forgotPassword(ProviderContainer &container);
QWidget *registerInfo(ProviderContainer &container);
QWidget *registerAvatar(ProviderContainer &container, bool editing);

} // namespace auth_screens
