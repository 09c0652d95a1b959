/*
 * Palette chips that can be tapped or dragged, and the palette that lays them out. Each
 * DraggableBlock watches its BlockWidget through an event filter: a left press records where it
 * landed, and a move far enough with the button held turns the press into a drag carrying the
 * block type as mime data. While the drag runs the chip stays in place, faded by an opacity effect
 * that setDragging switches on and off. BlockPalette builds one chip per given type, in the given
 * order, under a heading, and routes their taps to its selection callback.
 */
#include "app/features/games/zuno/presentation/widgets/block_palette.h"

#include "app/features/games/zuno/presentation/theme/zuno_palette.h"
#include "app/features/games/zuno/presentation/widgets/block_drag_data.h"
#include "app/features/games/zuno/presentation/widgets/block_widget.h"
#include "app/shared/widgets/layout/wrap_box.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

DraggableBlock::DraggableBlock(BlockType type, std::function<void()> onTap, QWidget *parent)
    : ScaledWidget(parent), m_type(type), m_chip(new BlockWidget(type, true, {}, std::move(onTap), this)),
      m_fade(new QGraphicsOpacityEffect)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_fade->setOpacity(1.0);
    // The effect stays disabled until a drag starts, so at rest the chip paints with no effect at
    // all.
    m_fade->setEnabled(false);
    m_chip->setGraphicsEffect(m_fade); // the chip owns it
    m_chip->installEventFilter(this);
}

QSize DraggableBlock::sizeHint() const { return m_chip->sizeHint(); }

void DraggableBlock::placeChildren()
{
    m_chip->setGeometry(rect());
}

// Reports full strength whenever the effect is off, whatever opacity it last held.
double DraggableBlock::chipOpacity() const { return m_fade->isEnabled() ? m_fade->opacity() : 1.0; }

void DraggableBlock::setDragging(bool dragging)
{
    m_dragging = dragging;
    m_fade->setOpacity(dragging ? kDraggedSourceOpacity : 1.0);
    m_fade->setEnabled(dragging);
}

QDrag *DraggableBlock::createDrag(QPoint grabPoint)
{
    const bool wasDragging = m_dragging;
    setDragging(false); // the picture is taken of the chip at full strength
    const QPixmap chipPicture = m_chip->grab();
    // Puts back the state from before the grab, so calling this during a drag leaves the chip
    // faded.
    setDragging(wasDragging);
    // The copy keeps the grab's device pixel ratio, so the dragged picture is as sharp as the chip
    // on high-density screens.
    QPixmap picture(chipPicture.size());
    picture.setDevicePixelRatio(chipPicture.devicePixelRatio());
    // Starts transparent so the chip's rounded corners stay see-through once it is painted at 80
    // %.
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setOpacity(kDragImageOpacity);
        p.drawPixmap(0, 0, chipPicture);
    }
    auto *drag = new QDrag(this);
    drag->setMimeData(BlockDragData::encode(m_type));
    drag->setPixmap(picture);
    // The hot spot is the press point, so the picture stays under the pointer exactly where the
    // chip was grabbed.
    drag->setHotSpot(grabPoint);
    return drag;
}

void DraggableBlock::startDrag(QPoint grabPoint)
{
    // The press becomes a drag: the chip's tap is cancelled as if the pointer had slid away.
    QMouseEvent away(QEvent::MouseMove, QPointF(-1, -1), QPointF(-1, -1), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_chip, &away);
    // exec runs its own event loop and the chip may be deleted before it returns; the guard is
    // null then, so the fade is not touched.
    QPointer<DraggableBlock> self(this);
    QDrag *drag = createDrag(grabPoint);
    // Faded only after createDrag has taken its picture.
    setDragging(true);
    drag->exec(Qt::CopyAction);
    if (self)
        setDragging(false);
}

bool DraggableBlock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_chip)
        return ScaledWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            m_pressAt = mouse->position().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Manhattan distance: with a start distance of 10, a move of (6, 5) from the press gives
        // 11 and starts the drag, while (4, 4) gives 8 and does not.
        if (m_pressAt && (mouse->buttons() & Qt::LeftButton)
            && (mouse->position().toPoint() - *m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            const QPoint grab = *m_pressAt;
            // Cleared before the drag so moves delivered after it cannot start a second one.
            m_pressAt.reset();
            startDrag(grab);
            // The move is consumed, so the chip never sees it.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // A release before the threshold leaves the press a plain tap.
        m_pressAt.reset();
        break;
    default:
        break;
    }
    return ScaledWidget::eventFilter(watched, event);
}

BlockPalette::BlockPalette(QList<BlockType> availableBlocks, std::function<void(BlockType)> onBlockSelected, QWidget *parent)
    : ScaledBox(QBoxLayout::TopToBottom, parent), m_wrap(new WrapBox(12, 12))
{
    setObjectName(QStringLiteral("zunoBlockPalette"));
    auto *heading = new AppText(QStringLiteral("BLOCKS"), AppTextVariant::labelLarge);
    heading->setFontWeight(800);
    heading->setColor(ZunoPalette::grey600());
    box()->addWidget(heading);
    box()->addDesignSpacing(10);
    box()->addWidget(m_wrap);
    for (BlockType type : availableBlocks) {
        // Each chip's callback knows its own type; an empty selection callback makes taps do
        // nothing. A type listed twice gets two chips.
        auto *chip = new DraggableBlock(type, [onBlockSelected, type]() {
            if (onBlockSelected)
                onBlockSelected(type);
        });
        m_chips.append(chip);
        m_wrap->addWidget(chip);
    }
}
