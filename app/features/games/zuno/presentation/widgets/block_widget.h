#pragma once

#include "app/features/games/zuno/domain/models/block_type.h"
#include "app/shared/widgets/buttons/app_pressed_container.h"

#include <functional>

class PressableWidget;

// One block chip: the block's symbol on its group colour; in the program (not the palette) with a delete
// cross when a delete action is given.
class BlockWidget : public AppPressedContainer {
    Q_OBJECT
public:
    BlockWidget(BlockType type, bool isPalette, std::function<void()> onDelete = {}, std::function<void()> onTap = {},
                QWidget *parent = nullptr);

    BlockType type() const { return m_type; }
    PressableWidget *deleteButton() const { return m_delete; }
    // What assistive technology reads for a block: what it does, in words.
    static QString spokenName(BlockType type);

private:
    BlockType m_type;
    PressableWidget *m_delete = nullptr;
};
