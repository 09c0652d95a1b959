#pragma once

#include "app/features/games/zuno/domain/models/block_type.h"
#include "app/shared/widgets/layout/scaled_box.h"

#include <QList>

#include <functional>

class BlockWidget;
class QDrag;
class QGraphicsOpacityEffect;
class WrapBox;

// A palette chip that is tapped or dragged. While dragged it stays in place, faded to 30 %, and the drag
// shows the chip's picture at 80 % held where it was grabbed.
class DraggableBlock : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr double kDraggedSourceOpacity = 0.3;
    static constexpr double kDragImageOpacity = 0.8;

    DraggableBlock(BlockType type, std::function<void()> onTap, QWidget *parent = nullptr);

    BlockType type() const { return m_type; }
    BlockWidget *chip() const { return m_chip; }
    // The drag of this chip grabbed at `grabPoint` (chip coordinates), not yet started.
    QDrag *createDrag(QPoint grabPoint);
    // Fades the chip while its drag runs.
    void setDragging(bool dragging);
    bool isDragging() const { return m_dragging; }
    double chipOpacity() const;

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void placeChildren() override;

private:
    BlockType m_type;
    BlockWidget *m_chip;
    QGraphicsOpacityEffect *m_fade;
    std::optional<QPoint> m_pressAt;
    bool m_dragging = false;
    void startDrag(QPoint grabPoint);
};

// The heading "BLOCKS" over the level's blocks in palette order, wrapped over as many lines as needed.
class BlockPalette : public ScaledBox {
    Q_OBJECT
public:
    BlockPalette(QList<BlockType> availableBlocks, std::function<void(BlockType)> onBlockSelected, QWidget *parent = nullptr);

    QList<DraggableBlock *> chips() const { return m_chips; }

private:
    WrapBox *m_wrap;
    QList<DraggableBlock *> m_chips;
};
