#pragma once

#include <QPointF>

#include <memory>

struct FallingBlock;

// A thrown star, anchored at its centre: three turns and a straight ease-in flight of 0.15 s from an
// answer button to a block (a hit) or off the top of the view.
struct NinjaStar {
    static constexpr double kFlightSeconds = 0.15;
    static constexpr double kSize = 40;

    QPointF startPosition;
    QPointF targetPosition;
    bool isHit = false;
    // The block a hit lands on, and whether its arrival clears the playfield (a bomb).
    std::shared_ptr<FallingBlock> target;
    bool clearsAll = false;
    double elapsed = 0;

    // Advances the flight; true on the step it arrives.
    bool update(double dt);
    QPointF position() const;
    // Radians turned so far.
    double angle() const;
};
