#pragma once

class QImage;

// In-place Gaussian blur (three box passes per axis, which approximates the Gaussian closely).
class GaussianBlur {
public:
    static void apply(QImage &image, double sigma);
    // How many pixels away a pixel's colour reaches at most: pixels farther than this from every pixel with
    // colour stay fully transparent.
    static int reach(double sigma);
};
