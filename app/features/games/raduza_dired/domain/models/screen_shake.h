#pragma once

#include <QPointF>

// A shake of the view: a move by (10, 0) over 0.05 s and back, four times.
struct ScreenShake {
    static constexpr double kLeg = 0.05;
    static constexpr int kRepeats = 4;
    static constexpr double kDistance = 10;

    double elapsed = 0;

    // Advances; true while still shaking.
    bool update(double dt)
    {
        elapsed += dt;
        return elapsed < 2 * kLeg * kRepeats;
    }
    QPointF offset() const
    {
        if (elapsed >= 2 * kLeg * kRepeats)
            return {};
        const double phase = elapsed - 2 * kLeg * static_cast<int>(elapsed / (2 * kLeg));
        const double x = phase < kLeg ? phase / kLeg : (2 * kLeg - phase) / kLeg;
        return {kDistance * x, 0};
    }
};
