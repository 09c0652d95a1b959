#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QImage>
#include <QPixmap>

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
// are pictures built once per size; a frame lays the turned rays over a copy of the background, then the core.
class AnimatedSunburst : public ScaledWidget {
    Q_OBJECT
public:
    using Settings = AnimatedSunburstSettings;

    explicit AnimatedSunburst(Settings settings = Settings(), QWidget *parent = nullptr);

    QVariantAnimation *animation() const { return m_controller; }
    int cacheBuilds() const { return m_builds; }
    QSize cachedSize() const { return m_cachedSize; }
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
    QPointF m_centre;
    QImage m_background, m_frame; // the frame: the background with this turn's rays
    QPixmap m_core;
    int m_builds = 0;
    int m_lastFrameMs = -1000; // animation time of the last frame asked for
    void rebuild(QSize size);
};
