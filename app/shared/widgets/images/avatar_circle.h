#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"
#include "app/shared/widgets/painting/box_shadow.h"

#include <QImage>
#include <QPixmap>

#include <optional>

// A soft light around an avatar circle: its colour, blur and spread (design units).
struct AvatarGlow {
    QColor color;
    double blur = 0;
    double spread = 0;
    bool operator==(const AvatarGlow &) const = default;
};

// Ring and halo of an avatar circle.
struct AvatarCircleLook {
    std::optional<QColor> ring;
    double ringWidth = 3; // pixels
    std::optional<QColor> halo;
};

// A learner's avatar picture in a circle of a given diameter (design units), with an optional ring and an
// optional tinted halo around it (the picture then sits 4 units in from the halo's edge). An empty path draws
// the circle alone: the face of an avatar still loading.
class AvatarCircle : public ScaledWidget {
    Q_OBJECT
public:
    using Look = AvatarCircleLook;

    AvatarCircle(const QString &assetPath, double diameter, Look look = AvatarCircleLook(), QWidget *parent = nullptr);
    QString asset() const { return m_path; }
    void setDiameter(double diameter);
    // The widget grows by the glow's reach on every side.
    void setGlow(std::optional<AvatarGlow> glow);
    const std::optional<AvatarGlow> &glow() const { return m_glow; }
    QSize sizeHint() const override;

    // The circle itself (halo, white ground, the picture clipped to the circle, ring) in `box`, as the widget
    // lays it over its glow; with a halo the picture sits `haloInset` pixels in from the halo's edge.
    static void paintCircle(QPainter &painter, QRectF box, const QPixmap &picture, const Look &look, double haloInset);
    // How many times the circle was painted into the kept picture.
    int circlePaints() const { return m_circlePaints; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_path;
    QPixmap m_picture;
    double m_diameter;
    Look m_look;
    std::optional<AvatarGlow> m_glow;
    // Kept between paints: an avatar over an animated background repaints with every frame.
    CachedBoxShadow m_glowShadow;
    // The circle painted once per size, diameter and pixel ratio, then copied: the ranking page's avatars sit
    // over its turning rays and repaint with every frame.
    QImage m_circle;
    QSize m_circleSize;
    double m_circleDiameter = -1;
    int m_circlePaints = 0;
};
