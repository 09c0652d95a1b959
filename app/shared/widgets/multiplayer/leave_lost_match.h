#pragma once

#include <functional>

class QWidget;

// A live screen whose connection was lost before its match started leaves: its route closes when the
// navigator has one below it, else `goToHub` runs; then the snack bar "Connection lost. Please try again." shows
// for 4 s.
void leaveLostMatch(QWidget *screen, const std::function<void()> &goToHub);
