#pragma once

#include "app/features/games/zuno/domain/models/avatar_state.h"
#include "app/features/games/zuno/domain/models/tile_type.h"
#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointF>

#include <optional>

class QVariantAnimation;

// The puzzle board: the terrain grid with the robot on it, painted by this one widget. The board keeps the
// grid's aspect ratio and takes a share of the width it is given, centred. A change of cell slides the robot
// there (300 ms) and a change of facing turns it (200 ms).
class ZunoBoard : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int kSlideMs = 300;
    static constexpr int kTurnMs = 200;

    ZunoBoard(TileGrid grid, AvatarState avatar, double widthShare, QWidget *parent = nullptr);

    // A new grid shows the robot at once where it stands.
    void setGrid(const TileGrid &grid, const AvatarState &avatar);
    void setAvatar(const AvatarState &avatar);
    void setWidthShare(double share);
    // The tallest the board may be drawn (pixels; none: as tall as its width share makes it). The board
    // then keeps its aspect ratio at a smaller width.
    void setHeightLimit(std::optional<int> limit);

    const AvatarState &avatar() const { return m_avatar; }
    // Where the robot is drawn now (cells) and how far it is turned (degrees).
    QPointF robotCell() const;
    double robotAngle() const;
    QVariantAnimation *slideAnimation() const { return m_slide; }
    QVariantAnimation *turnAnimation() const { return m_turn; }
    // The board's square in pixels and the tile size.
    QRectF boardRect() const;
    double tileSize() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TileGrid m_grid;
    AvatarState m_avatar;
    double m_share;
    std::optional<int> m_heightLimit;
    // The board's width in pixels when the widget is `width` wide.
    double boardWidth(double width) const;
    QVariantAnimation *m_slide;
    QVariantAnimation *m_turn;

    int columns() const;
    int rows() const;
    // What a screen reader says of the board: where the robot and the goal are, how many stars are taken.
    void refreshAccessibleName();
    void paintTile(class QPainter &p, TileType type, const QRectF &cell, bool isCollected) const;
    void paintAvatar(QPainter &p, double tile) const;
};
