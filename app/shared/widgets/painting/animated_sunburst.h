#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"
#include "app/shared/widgets/painting/ray_fan.h"

#include <QImage>

class QVariantAnimation;

// The sunburst's colours, ray slots and turning period (the ranking page's by default).
struct AnimatedSunburstSettings {
    QColor light = QColor::fromRgba(0xFF00C6FF);
    QColor deep = QColor::fromRgba(0xFF0037FF);
    QColor pale = QColor::fromRgba(0xFFE0FFFF); // accepted, not painted
    int raySlots = 40;
    int periodMs = 40000;
};

// A radial glow with light rays turning slowly about the middle of the bottom edge. The background and the core
// are pictures built once per size and screen scale, with the rays between them; a frame composes the turned rays between the
// two from what was built, mostly by copying.
class AnimatedSunburst : public ScaledWidget {
    Q_OBJECT
public:
    using Settings = AnimatedSunburstSettings;

    explicit AnimatedSunburst(Settings settings = Settings(), QWidget *parent = nullptr);

    QVariantAnimation *animation() const { return m_controller; }
    int cacheBuilds() const { return m_builds; }
    QSize cachedSize() const { return m_cachedSize; }
    // Whether the pictures built for this size keep half of each glow, read mirrored (both glows exact mirror
    // images about the middle): what halves the memory a frame reads.
    bool readsMirroredHalf() const { return m_layers.readsMirrored(); }
    // Both colours opaque: a frame covers every pixel of the box with opaque colour.
    bool paintsOpaque() const;
    // The turn of the ray layer now, in degrees clockwise.
    double turnDegrees() const;
    // The centre colour of the background: the light colour mixed 40 % toward the deep colour.
    static QColor mix(const QColor &a, const QColor &b, double t);
    // Paints one frame into `painter` (the widget's paint event does exactly this).
    void paintFrame(QPainter &painter);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    const Settings m_settings;
    QVariantAnimation *m_controller;
    QSize m_cachedSize;
    qreal m_cachedRatio = 0; // the device pixel ratio the pictures were built at
    QPointF m_centre;
    RayFanLayers m_layers;         // the background under the rays and the core over them, when opaque
    QImage m_background, m_core;   // the two apart, when what lies under the sunburst shows through
    QImage m_frame;                // this turn's picture
    int m_builds = 0;
    int m_lastFrameMs = -1000; // animation time of the last frame asked for
    QColor rayColour() const;
    void rebuild(QSize size, qreal dpr);
    // Composes the opaque frame straight into the image `p` paints on, when that is a plain copy; false
    // when the frame has to be drawn as a picture instead.
    bool composeOntoPage(QPainter &p, qreal dpr, double turn, int raySlots);
};
