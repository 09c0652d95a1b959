#pragma once

#include <functional>

class QWidget;

// Runs `work` once, on the event-loop turn after the window `widget` sits in first painted anything, so work
// the first frame does not need (a live connection, its network checks) waits until the window shows
// something. Nothing runs if `widget` goes first.
void runAfterFirstPaint(QWidget *widget, std::function<void()> work);
