#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include <vector>

class QPainter;
class QRandomGenerator;

// Confetti blasting from one point in every direction, in design units and frames of 1/60 s: bursts of 40
// pieces, a new burst with a chance of 0.05 per frame while emitting, blast force 5 to 20, gravity 0.2,
// drag 0.05, pieces from 20 x 10 to 30 x 15 in six colours.
class ConfettiField {
public:
    static constexpr int kPerBurst = 40;
    static constexpr double kEmissionChance = 0.05;
    static constexpr double kMinForce = 5;
    static constexpr double kMaxForce = 20;
    static constexpr double kGravity = 0.2;
    static constexpr double kDrag = 0.05;

    struct Piece {
        QPointF position;
        QPointF velocity;
        QSizeF size;
        QColor colour;
        double angle = 0;
        double spin = 0;
    };

    void burst(QPointF origin, QRandomGenerator &random);
    // One frame; while emitting, perhaps a new burst from `origin`. Pieces below `floor` go.
    void step(bool emitting, QPointF origin, double floor, QRandomGenerator &random);
    void paint(QPainter &painter) const;
    const std::vector<Piece> &pieces() const { return m_pieces; }

private:
    std::vector<Piece> m_pieces;
};
