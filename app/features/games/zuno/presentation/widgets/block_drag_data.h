#pragma once

#include "app/features/games/zuno/domain/models/block_type.h"

#include <QString>

#include <optional>

class QMimeData;

// What a dragged palette chip carries: the block type's name under a MIME type of our own, so drops from
// anywhere else are refused.
struct BlockDragData {
    static inline const QString mimeType = QStringLiteral("application/x-vantrel-zuno-block");

    static QMimeData *encode(BlockType type);
    // The carried type; none for foreign or damaged data.
    static std::optional<BlockType> decode(const QMimeData *data);
};
