/*
 * Moves a thrown star along a straight line and spins it, both driven by elapsed time through one
 * cubic ease-in.
 */
#include "app/features/games/raduza_dired/domain/models/ninja_star.h"

#include <algorithm>
#include <numbers>

namespace {
// The ease-in curve of both the turn and the flight.
double easeIn(double t) { return t * t * t; }
// Clamping holds progress in 0..1, so after arrival the star rests at its target.
double progressOf(double elapsed) { return easeIn(std::clamp(elapsed / NinjaStar::kFlightSeconds, 0.0, 1.0)); }
} // namespace

bool NinjaStar::update(double dt)
{
    const bool wasFlying = elapsed < kFlightSeconds;
    elapsed += dt;
    // The tiny slack lets summed frame steps just short of 0.15 count as arrival.
    return wasFlying && elapsed >= kFlightSeconds - 1e-9;
}

QPointF NinjaStar::position() const { return startPosition + (targetPosition - startPosition) * progressOf(elapsed); }

double NinjaStar::angle() const { return 6 * std::numbers::pi * progressOf(elapsed); }
