#include "app/core/config/asset_images.h"
#include "app/shared/widgets/images/avatar_circle.h"
#include "app/shared/widgets/painting/box_shadow.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {
// The largest difference of any channel between two pictures, and how many differing pixels lie farther than a
// pixel from every circle edge of radius `edges` about `centre`.
struct CircleDifference {
    int worst = 0;
    int offEdge = 0;
};
CircleDifference compareCircles(const QImage &a, const QImage &b, QPointF centre, const QList<double> &edges)
{
    CircleDifference out;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (d == 0)
                continue;
            out.worst = std::max(out.worst, d);
            const double r = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
            if (std::none_of(edges.begin(), edges.end(), [&](double edge) { return std::abs(r - edge) <= 1; }))
                ++out.offEdge;
        }
    return out;
}
} // namespace

// An avatar keeps its circle (halo, picture, ring) as a picture and copies it on every paint. Over a background
// that varies from pixel to pixel, the copy is what painting the circle afresh gives: equal everywhere but on
// the pixels of an antialiased edge, where the halo, the white ground, the picture's clip and the ring each
// cover part of a pixel and are rounded in another order (at most two levels of 255 apart there).
TEST(AvatarCircle, TheKeptCircleIsAFreshlyPaintedOne)
{
    const QString picture = AssetImages::avatar(3);
    struct Case {
        const char *name;
        AvatarCircleLook look;
        double diameter, resized;
        std::optional<AvatarGlow> glow;
    };
    const Case cases[] = {
        {"podium: halo and ring", {QColor(0xFF, 0xC1, 0x07), 3, QColor(0xFF, 0xC1, 0x07, 77)}, 80, 96, {}},
        {"list row: a ring", {QColor(0xE5, 0x39, 0x35, 128), 2, std::nullopt}, 50, 64, {}},
        {"plain, odd size", {}, 37.5, 41.25, {}},
        {"glowing", {QColor(Qt::blue), 3, std::nullopt}, 60, 70, AvatarGlow{QColor(0, 0, 255, 100), 20, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AvatarCircle avatar(picture, c.diameter, c.look);
        avatar.setGlow(c.glow);
        for (const double diameter : {c.diameter, c.resized}) {
            avatar.setDiameter(diameter);
            QImage background(avatar.size(), QImage::Format_ARGB32_Premultiplied);
            {
                QPainter p(&background);
                QLinearGradient g(0, 0, background.width(), background.height());
                g.setColorAt(0, QColor(0x00, 0xC6, 0xFF));
                g.setColorAt(1, QColor(0x80, 0x10, 0x37));
                p.fillRect(background.rect(), g);
            }
            QImage fresh = background;
            const double d = std::min<double>(avatar.pxf(diameter), std::min(avatar.width(), avatar.height()));
            const QRectF box((avatar.width() - d) / 2, (avatar.height() - d) / 2, d, d);
            {
                QPainter p(&fresh);
                p.setRenderHint(QPainter::Antialiasing);
                if (c.glow) {
                    QPainterPath glow;
                    const double spread = avatar.pxf(c.glow->spread);
                    glow.addEllipse(box.adjusted(-spread, -spread, spread, spread));
                    BoxShadow{c.glow->color, QPointF(), avatar.pxf(c.glow->blur)}.paint(p, glow);
                }
                AvatarCircle::paintCircle(p, box, AssetImages::pixmap(picture), c.look, avatar.pxf(4));
            }
            const int before = avatar.circlePaints();
            for (int paint = 0; paint < 3; ++paint) {
                QImage kept = background;
                avatar.render(&kept, QPoint(), QRegion(), QWidget::RenderFlags());
                const double inner = d / 2 - (c.look.halo ? avatar.pxf(4) : 0);
                const CircleDifference diff = compareCircles(kept, fresh, box.center(), {d / 2, inner, inner - c.look.ringWidth});
                EXPECT_LE(diff.worst, 2) << "diameter " << diameter;
                EXPECT_EQ(diff.offEdge, 0) << "diameter " << diameter;
            }
            EXPECT_EQ(avatar.circlePaints(), before + 1) << "painted once per diameter";
        }
    }
}
