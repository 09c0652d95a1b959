/*
 * Builds a block chip: a rounded, pressable container in the block group's colour holding the
 * block's white symbol and, for program blocks given a delete action, a small delete cross beside
 * it. spokenName gives each block type its words for assistive technology, and the constructor
 * uses them as the chip's accessible name.
 */
#include "app/features/games/zuno/presentation/widgets/block_widget.h"

#include "app/core/theme/app_colors.h"
#include "app/features/games/zuno/presentation/theme/zuno_palette.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/typography/app_icon.h"

#include <QPainter>

namespace {

// The small white cross in a dark circle that removes a program block.
class DeleteCross : public PressableWidget {
public:
    explicit DeleteCross(std::function<void()> onDelete)
    {
        setOnTap(std::move(onDelete));
        setAccessibleName(QStringLiteral("Delete block"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // A square of 18 design units, scaled by px like the rest of the widget.
    QSize sizeHint() const override { return QSize(px(18), px(18)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // A translucent black disc behind a white close symbol 13 units wide.
        p.setBrush(AppColors::blackAlpha(110));
        p.drawEllipse(QRectF(rect()));
        AppIcon::paint(p, QRectF(rect()), QStringLiteral("close"), pxf(13), Qt::white);
    }
};

} // namespace

QString BlockWidget::spokenName(BlockType type)
{
    switch (type) {
    case BlockType::moveForward: return QStringLiteral("Move Forward");
    case BlockType::moveDown: return QStringLiteral("Move Down");
    case BlockType::moveLeft: return QStringLiteral("Move Left");
    case BlockType::moveRight: return QStringLiteral("Move Right");
    case BlockType::jumpUp: return QStringLiteral("Jump Up");
    case BlockType::jumpDown: return QStringLiteral("Jump Down");
    case BlockType::jumpLeft: return QStringLiteral("Jump Left");
    case BlockType::jumpRight: return QStringLiteral("Jump Right");
    case BlockType::ifPathAhead: return QStringLiteral("If Path Ahead");
    case BlockType::pickUp: return QStringLiteral("Pick Up");
    }
    // Reached only for a value outside the listed types; such a block gets an empty spoken name.
    return QString();
}

BlockWidget::BlockWidget(BlockType type, bool isPalette, std::function<void()> onDelete, std::function<void()> onTap,
                         QWidget *parent)
    : AppPressedContainer(nullptr, ZunoPalette::groupColor(type), parent), m_type(type)
{
    setObjectName(QStringLiteral("zunoBlock_") + blockTypeName(type));
    setAccessibleName(spokenName(type)); // the chip shows a symbol only: its name says what it does
    setRadius(12);
    setDepth(3);
    setPadding(QMarginsF(10, 8, 10, 8));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new ScaledBox(QBoxLayout::LeftToRight);
    row->box()->setDesignSpacing(4);
    auto *symbol = new AppIcon(ZunoPalette::symbol(type), 24, Qt::white);
    // Lets presses on the symbol reach the container, so the whole chip responds to taps.
    symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->box()->addWidget(symbol, 0, Qt::AlignVCenter);
    // Palette chips never get a cross, even when a delete action is passed.
    if (!isPalette && onDelete) {
        m_delete = new DeleteCross(std::move(onDelete));
        m_delete->setObjectName(QStringLiteral("zunoBlockDelete"));
        row->box()->addWidget(m_delete, 0, Qt::AlignVCenter);
    }
    setChild(row);
    if (onTap)
        setOnTap(std::move(onTap));
}
