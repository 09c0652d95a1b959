#pragma once

#include "app/features/games/zuno/domain/models/block.h"
#include "app/shared/widgets/layout/scaled_box.h"

#include <QList>

#include <functional>
#include <optional>

class AppText;
class BlockDropZone;
class WrapBox;

// The program being built: its heading with the block counter, and the drop area holding the top-level
// blocks in order; an "if path ahead" block has its own zone for the blocks nested in it. Only a changed
// program rebuilds the blocks, so a drag over a zone survives every other state change.
class ProgramArea : public ScaledBox {
    Q_OBJECT
public:
    using AddBlock = std::function<void(BlockType, std::optional<int> parentIndex)>;
    using DeleteBlock = std::function<void(int index)>;

    ProgramArea(QList<Block> program, int maxBlocks, AddBlock onAdd, DeleteBlock onDelete, QWidget *parent = nullptr);

    void setProgram(const QList<Block> &program);
    void setMaxBlocks(int maxBlocks);
    const QList<Block> &program() const { return m_program; }

    AppText *counter() const { return m_counter; }
    BlockDropZone *dropZone() const { return m_zone; }
    // The zone of the "if path ahead" block at top-level `index`, if that block is one.
    BlockDropZone *nestedZone(int index) const;

private:
    QList<Block> m_program;
    int m_maxBlocks;
    AddBlock m_onAdd;
    DeleteBlock m_onDelete;
    AppText *m_counter;
    BlockDropZone *m_zone;
    QWidget *m_content = nullptr;
    QList<BlockDropZone *> m_nested; // per top-level index; null for other blocks

    void rebuildBlocks();
    void refreshCounter();
    QWidget *blockRow(const Block &block, int index);
};
