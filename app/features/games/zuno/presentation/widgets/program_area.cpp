/*
 * Shows the program as chips inside a drop zone and turns drops and delete taps into the add and
 * delete callbacks it was given. Each top-level block becomes a chip, and an "if path ahead" block
 * also gets an indented zone of its own whose drops are added under that block's index. Every
 * program change throws the content away and builds it again from the block list, recording one
 * nested zone slot per top-level index. The counter beside the heading compares the top-level
 * count with the limit.
 */
#include "app/features/games/zuno/presentation/widgets/program_area.h"

#include "app/features/games/zuno/presentation/theme/zuno_palette.h"
#include "app/features/games/zuno/presentation/widgets/block_drop_zone.h"
#include "app/features/games/zuno/presentation/widgets/block_widget.h"
#include "app/shared/widgets/buttons/pressable_widget.h"
#include "app/shared/widgets/layout/wrap_box.h"
#include "app/shared/widgets/typography/app_icon.h"
#include "app/shared/widgets/typography/app_text.h"

namespace {

BlockDropZone::Look programLook()
{
    // Colours for the top-level zone use blues, while the nested look below uses oranges, so the
    // two kinds of zone look different.
    return {ZunoPalette::grey100(), ZunoPalette::grey300(), ZunoPalette::blueLight(), ZunoPalette::blue(), 200, 0, 16};
}

BlockDropZone::Look nestedLook()
{
    return {ZunoPalette::grey200(), ZunoPalette::grey300(), ZunoPalette::orangeLight(), ZunoPalette::orange(), 40, 64, 10};
}

} // namespace

ProgramArea::ProgramArea(QList<Block> program, int maxBlocks, AddBlock onAdd, DeleteBlock onDelete, QWidget *parent)
    : ScaledBox(QBoxLayout::TopToBottom, parent), m_maxBlocks(maxBlocks), m_onAdd(std::move(onAdd)),
      m_onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("zunoProgramArea"));
    auto *heading = new ScaledBox(QBoxLayout::LeftToRight);
    auto *title = new AppText(QStringLiteral("YOUR PROGRAM"), AppTextVariant::labelLarge);
    title->setFontWeight(800);
    title->setColor(ZunoPalette::grey600());
    heading->box()->addWidget(title, 1, Qt::AlignVCenter);
    m_counter = new AppText(QString(), AppTextVariant::labelLarge);
    m_counter->setObjectName(QStringLiteral("zunoBlockCounter"));
    m_counter->setFontFamily(QStringLiteral("monospace"));
    m_counter->setFontWeight(700);
    heading->box()->addWidget(m_counter, 0, Qt::AlignVCenter);
    box()->addWidget(heading);
    box()->addDesignSpacing(10);

    // A drop on the main zone adds at top level, hence no parent index.
    m_zone = new BlockDropZone(programLook(), [this](BlockType type) {
        if (m_onAdd)
            m_onAdd(type, std::nullopt);
    });
    m_zone->setObjectName(QStringLiteral("zunoProgramDropZone"));
    m_zone->box()->setDesignMargins(12);
    box()->addWidget(m_zone);

    m_program = std::move(program);
    // m_content is still null here, so the first rebuild deletes nothing.
    rebuildBlocks();
    refreshCounter();
}

void ProgramArea::setProgram(const QList<Block> &program)
{
    // An equal list keeps the existing widgets untouched.
    if (program == m_program)
        return;
    m_program = program;
    rebuildBlocks();
    refreshCounter();
}

void ProgramArea::setMaxBlocks(int maxBlocks)
{
    // The limit only changes the counter, so no rebuild is needed.
    m_maxBlocks = maxBlocks;
    refreshCounter();
}

// Null both for blocks that are not "if path ahead" and for indexes outside the program.
BlockDropZone *ProgramArea::nestedZone(int index) const { return m_nested.value(index, nullptr); }

void ProgramArea::refreshCounter()
{
    // Counts top-level blocks only; blocks nested in an "if path ahead" are not included.
    const int used = static_cast<int>(m_program.size());
    m_counter->setText(QStringLiteral("%1/%2").arg(used).arg(m_maxBlocks));
    // For example 5 blocks with a limit of 4 shows "5/4" in red, while 4 of 4 stays green.
    m_counter->setColor(used > m_maxBlocks ? ZunoPalette::red() : ZunoPalette::green());
}

void ProgramArea::rebuildBlocks()
{
    // Cleared first because blockRow appends one entry per index; stale entries would point at
    // zones about to be deleted.
    m_nested.clear();
    // Deleting the old content widget also deletes every chip and nested zone inside it.
    delete m_content;
    while (QLayoutItem *item = m_zone->box()->takeAt(0))
        delete item; // the spacing left by the previous content
    if (m_program.isEmpty()) {
        auto *empty = new ScaledBox(QBoxLayout::TopToBottom);
        empty->setObjectName(QStringLiteral("zunoProgramEmpty"));
        empty->box()->addStretch();
        auto *icon = new AppIcon(QStringLiteral("touch_app"), 40, ZunoPalette::grey400());
        empty->box()->addWidget(icon, 0, Qt::AlignHCenter);
        empty->box()->addDesignSpacing(8);
        auto *text = new AppText(QStringLiteral("Tap or drop blocks here"), AppTextVariant::bodyMedium);
        text->setColor(ZunoPalette::grey500());
        text->setTextAlign(Qt::AlignHCenter);
        empty->box()->addWidget(text);
        empty->box()->addStretch();
        // The hint passes drops and clicks to the zone around it.
        empty->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_content = empty;
        // Stretch factor 1 and the stretches above and below the hint centre it in the zone.
        m_zone->box()->addWidget(empty, 1);
        return;
    }
    auto *wrap = new WrapBox(8, 8);
    wrap->setObjectName(QStringLiteral("zunoProgramBlocks"));
    for (int i = 0; i < m_program.size(); ++i)
        wrap->addWidget(blockRow(m_program.at(i), i));
    m_content = wrap;
    // Top aligned, with a stretch after it, so the blocks sit at the top of the zone.
    m_zone->box()->addWidget(wrap, 0, Qt::AlignTop);
    m_zone->box()->addStretch();
}

QWidget *ProgramArea::blockRow(const Block &block, int index)
{
    // The captured index is the block's position at build time; it stays right because any program
    // change rebuilds every chip. The cross's description for index 2 holding a jumpUp block reads
    // "Block 3, Jump Up".
    auto *chip = new BlockWidget(block.type, false, [this, index]() {
        if (m_onDelete)
            m_onDelete(index);
    });
    chip->setProperty("blockId", block.id);
    // Every block's cross reads "Delete block": the description says which one it removes.
    if (PressableWidget *cross = chip->deleteButton())
        cross->setAccessibleDescription(QStringLiteral("Block %1, %2").arg(index + 1).arg(BlockWidget::spokenName(block.type)));
    if (block.type != BlockType::ifPathAhead) {
        // The null entry keeps m_nested indexed the same as the top-level program.
        m_nested.append(nullptr);
        return chip;
    }
    auto *column = new ScaledBox(QBoxLayout::TopToBottom);
    column->setProperty("blockId", block.id);
    column->box()->setDesignSpacing(4);
    column->box()->addWidget(chip, 0, Qt::AlignLeft);
    auto *indent = new ScaledBox(QBoxLayout::LeftToRight);
    // Indents the nested zone 32 units under its block.
    indent->box()->setDesignMargins(32, 0, 0, 0);
    // A drop here adds the block inside the "if path ahead" at this index.
    auto *zone = new BlockDropZone(nestedLook(), [this, index](BlockType type) {
        if (m_onAdd)
            m_onAdd(type, index);
    });
    zone->setObjectName(QStringLiteral("zunoNestedDropZone"));
    zone->box()->setDesignMargins(6);
    zone->box()->setDesignSpacing(4);
    if (block.children.isEmpty()) {
        // An empty nested zone shows a plus sign that lets the mouse through to the zone.
        auto *plus = new AppIcon(QStringLiteral("add"), 18, ZunoPalette::grey500());
        plus->setAttribute(Qt::WA_TransparentForMouseEvents);
        zone->box()->addWidget(plus, 0, Qt::AlignCenter);
    } else {
        for (const Block &child : block.children) {
            // Nested blocks show as palette-style chips with no cross and ignore the mouse, so
            // presses and drops on them go to the zone around them.
            auto *nested = new BlockWidget(child.type, true);
            nested->setAttribute(Qt::WA_TransparentForMouseEvents);
            zone->box()->addWidget(nested, 0, Qt::AlignLeft);
        }
    }
    indent->box()->addWidget(zone);
    column->box()->addWidget(indent);
    m_nested.append(zone);
    return column;
}
