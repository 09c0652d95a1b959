/*
 * A drop target that takes only block drag data, highlights while such a drag hovers over it, and
 * hands the decoded type to its callback on drop. Its size comes from the Look's minimums, scaled
 * by px. These minimums are applied both as a firm minimum size and in both size hints, and are
 * applied again whenever the scale changes.
 */
#include "app/features/games/zuno/presentation/widgets/block_drop_zone.h"

#include "app/features/games/zuno/presentation/widgets/block_drag_data.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPainter>
#include <QPainterPath>

BlockDropZone::BlockDropZone(Look look, std::function<void(BlockType)> onDrop, QWidget *parent)
    : ScaledBox(QBoxLayout::TopToBottom, parent), m_look(look), m_onDrop(std::move(onDrop))
{
    setAcceptDrops(true);
    applyMinimumSize();
}

void BlockDropZone::applyMinimumSize()
{
    // A firm minimum, not only a hint: a column laid out by height-for-width asks the zone's layout for its
    // height and would pass the hint by.
    setMinimumSize(px(m_look.minWidth), px(m_look.minHeight));
}

void BlockDropZone::scaleChanged()
{
    ScaledBox::scaleChanged();
    applyMinimumSize();
}

QSize BlockDropZone::sizeHint() const
{
    const QSize base = ScaledBox::sizeHint();
    // Never smaller than the Look's scaled minimum; for example, with minHeight 40 at scale 1.5,
    // the hinted height is at least 60 px.
    return QSize(std::max(base.width(), px(m_look.minWidth)), std::max(base.height(), px(m_look.minHeight)));
}

QSize BlockDropZone::minimumSizeHint() const
{
    const QSize base = ScaledBox::minimumSizeHint();
    return QSize(std::max(base.width(), px(m_look.minWidth)), std::max(base.height(), px(m_look.minHeight)));
}

void BlockDropZone::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    update();
}

void BlockDropZone::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The border thickens from 1 to 2 units while hovered and is inset by half its width, so it
    // stays inside the rounded rectangle.
    const double border = pxf(m_hovered ? 2 : 1);
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, pxf(m_look.radius), pxf(m_look.radius));
    p.fillPath(shape, m_hovered ? m_look.hoverFill : m_look.idleFill);
    p.setPen(QPen(m_hovered ? m_look.hoverBorder : m_look.idleBorder, border));
    p.drawPath(shape);
}

void BlockDropZone::dragEnterEvent(QDragEnterEvent *event)
{
    // Foreign drags are ignored on entry, so they never light the zone.
    if (!BlockDragData::decode(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setHovered(true);
}

void BlockDropZone::dragMoveEvent(QDragMoveEvent *event)
{
    // Each move checks the data again and accepts it only while it still decodes.
    if (BlockDragData::decode(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void BlockDropZone::dragLeaveEvent(QDragLeaveEvent *event)
{
    // Clears the highlight when a drag leaves without dropping.
    setHovered(false);
    event->accept();
}

void BlockDropZone::dropEvent(QDropEvent *event)
{
    // The highlight is cleared before decoding, so even a refused drop leaves the zone unlit.
    setHovered(false);
    const std::optional<BlockType> type = BlockDragData::decode(event->mimeData());
    if (!type) {
        event->ignore();
        return;
    }
    // Taken here, so an enclosing zone never sees this drop too.
    event->acceptProposedAction();
    if (m_onDrop)
        m_onDrop(*type);
}
