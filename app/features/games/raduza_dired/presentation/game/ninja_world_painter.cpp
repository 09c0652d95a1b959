#include "app/features/games/raduza_dired/presentation/game/ninja_world_painter.h"

#include "app/core/theme/app_fonts.h"
#include "app/features/games/raduza_dired/presentation/game/number_ninja_game.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double kBlockRadius = 12;
constexpr double kGlossRadius = 8;
constexpr double kUnderside = 5;
constexpr double kGlossOpacity = 0.15;
constexpr double kStarFont = 32;

void paintBlock(QPainter &p, const FallingBlock &block)
{
    const double w = block.size.width();
    const double h = block.size.height();
    p.save();
    // The burst grows around the block's centre.
    p.translate(block.centre());
    p.scale(block.scale, block.scale);
    p.translate(-w / 2, -h / 2);
    p.setOpacity(std::clamp(block.opacity, 0.0, 1.0));
    p.setPen(Qt::NoPen);
    p.setBrush(block.depthColor);
    p.drawRoundedRect(QRectF(0, kUnderside, w, h), kBlockRadius, kBlockRadius);
    p.setBrush(block.blockColor);
    p.drawRoundedRect(QRectF(0, 0, w, h), kBlockRadius, kBlockRadius);
    QColor gloss(Qt::white);
    gloss.setAlphaF(static_cast<float>(kGlossOpacity));
    p.setBrush(gloss);
    p.drawRoundedRect(QRectF(QPointF(4, 4), QPointF(w - 4, h / 2.2 + 4)), kGlossRadius, kGlossRadius);
    if (!block.label.isNull())
        p.drawImage(QRectF(0, 0, w, h), block.label);
    p.restore();
}

void paintStar(QPainter &p, const NinjaStar &star, const QFont &font)
{
    p.save();
    p.translate(star.position());
    p.rotate(star.angle() * 180.0 / M_PI);
    p.setFont(font);
    p.setPen(Qt::white);
    const double half = NinjaStar::kSize / 2;
    p.drawText(QRectF(-half, -half, NinjaStar::kSize, NinjaStar::kSize), Qt::AlignCenter, QStringLiteral("\u2B50"));
    p.restore();
}

} // namespace

void paintNinjaWorld(QPainter &painter, const NumberNinjaGame &game)
{
    painter.save();
    painter.translate(game.shakeOffset());
    for (const auto &block : game.blocks())
        paintBlock(painter, *block);
    if (!game.stars().empty()) {
        static const QFont font = AppFonts::font(QStringLiteral("lexend"), kStarFont, 400);
        for (const auto &star : game.stars())
            paintStar(painter, star, font);
    }
    painter.restore();
}
