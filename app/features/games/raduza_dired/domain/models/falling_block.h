#pragma once

#include "app/features/games/raduza_dired/domain/models/math_expression.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSizeF>

// One expression block of the playfield, in design units, anchored at its top-left corner. It falls from
// fully above the top edge until its top reaches the landing line 100 units above the bottom.
struct FallingBlock {
    enum class Outcome { none, landed, gone };

    static constexpr double kWidth = 130;
    static constexpr double kHeight = 50;
    static constexpr double kLandingGap = 100;
    static constexpr double kSideMargin = 20;

    MathExpression expression;
    double fallDuration = 1;
    double elapsed = 0;
    // Horizontal place within the allowed band, 0..1.
    double randomFraction = 0;
    QColor blockColor;
    QColor depthColor;
    double opacity = 1;
    double scale = 1;
    bool isExploding = false;
    bool isFrozen = false;
    QPointF position;
    QSizeF size{kWidth, kHeight};
    // The text and its shadow, drawn once when the block is made.
    QImage label;
    // The label's rows that are drawn (its ink and a transparent margin); null: all of them.
    QRect labelRows;

    // Where the block is at `progress` (0 at the start, 1 on the landing line) in a view of `view`.
    void updatePosition(double progress, QSizeF view);
    // One step: an exploding block grows and fades (gone at opacity 0); otherwise, unless frozen, it falls
    // and reports landed once its progress reaches 1.
    Outcome update(double dt, QSizeF view);
    void freeze() { isFrozen = true; }
    void triggerSuccess() { isExploding = true; }
    QPointF centre() const { return position + QPointF(size.width() / 2, size.height() / 2); }
};

// The six block colours, in the order a block draws them; power-up blocks are gold.
QColor blockPaletteColour(int index);
QColor powerUpBlockColour();
// 25 % of the way towards black.
QColor blockDepthColour(const QColor &body);
