#pragma once

#include "app/features/games/zuno/domain/models/block_type.h"
#include "app/shared/widgets/layout/scaled_box.h"

#include <QColor>

#include <functional>

// A rounded area that takes dropped blocks (our own drag data only) and tints itself while one hovers.
// A zone nested in another takes its drops alone.
class BlockDropZone : public ScaledBox {
    Q_OBJECT
public:
    struct Look {
        QColor idleFill, idleBorder, hoverFill, hoverBorder;
        double minHeight = 40;
        double minWidth = 0;
        double radius = 12;
    };

    BlockDropZone(Look look, std::function<void(BlockType)> onDrop, QWidget *parent = nullptr);

    bool isHovered() const { return m_hovered; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void scaleChanged() override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    Look m_look;
    std::function<void(BlockType)> m_onDrop;
    bool m_hovered = false;
    void setHovered(bool hovered);
    void applyMinimumSize();
};
