/*
 * Moves a falling block down the view by its elapsed time over its fall duration, plays its
 * explosion, and supplies the block palette and the darker shade drawn as its depth.
 */
#include "app/features/games/raduza_dired/domain/models/falling_block.h"

#include "app/core/theme/app_colors.h"

#include <array>

void FallingBlock::updatePosition(double progress, QSizeF view)
{
    const double w = size.width();
    const double h = size.height();
    double left = kSideMargin;
    double right = view.width() - w - kSideMargin;
    // A view too narrow for both margins drops them: a 150-wide view with a 130-wide block gives
    // right 0, so the band becomes 0..20.
    if (right <= kSideMargin) {
        left = 0;
        right = view.width() - w;
    }
    const double x = left + (right - left) * randomFraction;
    // With a 600-high view and a 50-high block, progress 0 puts the top at -50 and progress 1 puts
    // it at 500.
    const double y = -h + (view.height() - kLandingGap + h) * progress;
    position = QPointF(x, y);
}

FallingBlock::Outcome FallingBlock::update(double dt, QSizeF view)
{
    // The explosion is checked before freezing, so a frozen block can still explode; fading at 4
    // per second from full opacity, it is gone after 0.25 s.
    if (isExploding) {
        scale += 3 * dt;
        opacity -= 4 * dt;
        return opacity <= 0 ? Outcome::gone : Outcome::none;
    }
    if (isFrozen)
        return Outcome::none;
    elapsed += dt;
    // A fall duration of 0 or less lands the block on its first step.
    const double progress = fallDuration > 0 ? elapsed / fallDuration : 1.0;
    updatePosition(progress, view);
    return progress >= 1 ? Outcome::landed : Outcome::none;
}

QColor blockPaletteColour(int index)
{
    static const std::array<QColor, 6> palette{AppColors::candyRed(),    AppColors::candyBlue(),   AppColors::candyGreen(),
                                               AppColors::candyYellow(), AppColors::candyPurple(), AppColors::candyTeal()};
    // The index wraps around, so 7 gives the second colour.
    return palette[static_cast<std::size_t>(index) % palette.size()];
}

QColor powerUpBlockColour() { return AppColors::gold(); }

QColor blockDepthColour(const QColor &body)
{
    return QColor::fromRgbF(body.redF() * 0.75f, body.greenF() * 0.75f, body.blueF() * 0.75f, body.alphaF());
}
