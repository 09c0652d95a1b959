#pragma once

// The kit's animation times in milliseconds, part of the theme.
struct AppMotion {
    int press = 80;          // a pressable sinking onto its edge and coming back
    int hoverLift = 160;     // a pressable rising under the mouse
    int hoverNudge = 250;    // a row sliding right under the mouse
    int modal = 300;         // a modal's entry and exit
    int countUp = 400;       // a score counting to its new value
    int snackBarFade = 250;  // a snack bar fading in and out
    int pageFade = 400;      // the fade page transition, both ways
    int spinnerTurn = 1000;  // one turn of the circular progress indicator
    int bounceCycle = 2000;  // one cycle of the double-bounce spinner
    bool operator==(const AppMotion &) const = default;

    // The process switch for screen tests and PNGs: every kit animation ends as soon as it starts (a modal is
    // fully shown after one event-loop turn) and spinners stand still.
    static void setAnimationsInstant(bool instant) { instantFlag() = instant; }
    static bool animationsInstant() { return instantFlag(); }
    // `ms`, or 0 while animations are instant.
    static int effective(int ms) { return animationsInstant() ? 0 : ms; }

private:
    static bool &instantFlag()
    {
        static bool instant = false;
        return instant;
    }
};

// The spacing scale in design units.
struct AppSpacing {
    double xxs = 2;
    double xs = 4;
    double s = 8;
    double m = 12;
    double l = 16;
    double xl = 20;
    double xxl = 24;
    double xxxl = 32;
    bool operator==(const AppSpacing &) const = default;
};
