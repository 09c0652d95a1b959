#pragma once

#include <QString>

// The one way numbers become text. printf and QString::number round in their own ways, so everything
// shown to the learner or compared in a test goes through here.
class NumberFormat {
public:
    // The shortest decimal text that reads back to the same double, never in exponent notation
    // ("12.5", "0.0001", "-7"); a whole value has no decimal point; -0 gives "0".
    // NaN gives "NaN", infinities "Infinity" and "-Infinity".
    static QString shortest(double value);
    // Exactly `decimals` (0..20) digits after the point, correctly rounded from the exact binary value;
    // a negative value that rounds to zero loses its sign.
    // Ties go to the even digit here (0.25 gives "0.2" with one decimal).
    static QString fixed(double value, int decimals);
    // Like fixed(), but a value exactly halfway between two results goes away from zero (0.25 gives "0.3",
    // -0.25 "-0.3"). Only exact ties: 0.35 is stored just below a half and gives "0.3".
    static QString fixedTiesAway(double value, int decimals);
    // True when the value is finite and has no fractional part.
    static bool isWhole(double value);
};
