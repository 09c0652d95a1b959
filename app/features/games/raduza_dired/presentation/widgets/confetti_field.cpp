/*
 * Simulates and draws confetti in design units. burst adds a batch of pieces at one point, each
 * with random direction, force, size, colour, angle and spin. step moves every piece forward one
 * frame and drops those well past the floor, and paint draws each piece as a rotated rectangle.
 * The caller runs step once per frame and supplies the random generator.
 */
#include "app/features/games/raduza_dired/presentation/widgets/confetti_field.h"

#include "app/core/theme/app_colors.h"

#include <QPainter>
#include <QRandomGenerator>

#include <cmath>

namespace {
QColor confettiColour(int i)
{
    static const QColor colours[] = {AppColors::orange(), AppColors::amber(), AppColors::yellow(),
                                     AppColors::green(),  AppColors::blue(),  AppColors::pink()};
    // The modulo keeps any index inside the six-entry table; burst passes bounded(6), so 0 to 5.
    return colours[i % 6];
}
} // namespace

void ConfettiField::burst(QPointF origin, QRandomGenerator &random)
{
    for (int i = 0; i < kPerBurst; ++i) {
        const double direction = random.generateDouble() * 2 * M_PI;
        const double force = kMinForce + random.generateDouble() * (kMaxForce - kMinForce);
        const double size = random.generateDouble();
        Piece piece;
        piece.position = origin;
        piece.velocity = QPointF(std::cos(direction) * force, std::sin(direction) * force);
        // One random factor scales both sides, so every piece keeps a 2:1 shape: a factor of 0.5
        // gives 25 x 12.5.
        piece.size = QSizeF(20 + 10 * size, 10 + 5 * size);
        piece.colour = confettiColour(random.bounded(6));
        piece.angle = random.generateDouble() * 360;
        piece.spin = (random.generateDouble() - 0.5) * 20;
        m_pieces.push_back(piece);
    }
}

void ConfettiField::step(bool emitting, QPointF origin, double floor, QRandomGenerator &random)
{
    if (emitting && random.generateDouble() < kEmissionChance)
        burst(origin, random);
    for (auto &piece : m_pieces) {
        // Drag applies before gravity: a piece falling at 10 slows to 9.5, then gains 0.2 to reach
        // 9.7.
        piece.velocity *= 1 - kDrag;
        piece.velocity.ry() += kGravity;
        piece.position += piece.velocity;
        piece.angle += piece.spin;
    }
    // Pieces are removed only 40 units below the floor, so they leave the view before they vanish.
    std::erase_if(m_pieces, [floor](const Piece &p) { return p.position.y() > floor + 40; });
}

void ConfettiField::paint(QPainter &painter) const
{
    painter.save();
    painter.setPen(Qt::NoPen);
    for (const auto &piece : m_pieces) {
        painter.save();
        painter.translate(piece.position);
        painter.rotate(piece.angle);
        painter.setBrush(piece.colour);
        painter.drawRect(QRectF(-piece.size.width() / 2, -piece.size.height() / 2, piece.size.width(), piece.size.height()));
        painter.restore();
    }
    painter.restore();
}
