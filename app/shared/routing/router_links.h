#pragma once

#include <functional>

class ProviderContainer;

// Navigation from a screen through the application's router, which outlives every page: the returned action
// goes to (replacing the stack) or pushes `location`, and does nothing once the router is gone.
std::function<void()> goTo(ProviderContainer &c, const char *location);
std::function<void()> pushTo(ProviderContainer &c, const char *location);
