/*
 * Puts a block type into drag data as its UTF-8 name, and reads it back by matching that name
 * against every known type.
 */
#include "app/features/games/zuno/presentation/widgets/block_drag_data.h"

#include <QMimeData>

QMimeData *BlockDragData::encode(BlockType type)
{
    auto *data = new QMimeData;
    data->setData(mimeType, blockTypeName(type).toUtf8());
    return data;
}

std::optional<BlockType> BlockDragData::decode(const QMimeData *data)
{
    if (!data || !data->hasFormat(mimeType))
        return std::nullopt;
    const QString name = QString::fromUtf8(data->data(mimeType));
    for (BlockType type : kAllBlockTypes)
        if (blockTypeName(type) == name)
            return type;
    // A name that matches no known type yields none.
    return std::nullopt;
}
