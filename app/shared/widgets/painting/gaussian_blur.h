#pragma once

class QImage;

// In-place Gaussian blur (three box passes per axis, which approximates the Gaussian closely).
class GaussianBlur {
public:
    static void apply(QImage &image, double sigma);
};
