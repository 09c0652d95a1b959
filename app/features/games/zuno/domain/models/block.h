#pragma once

#include "app/features/games/zuno/domain/models/block_type.h"

#include <QList>
#include <QString>

#include <algorithm>

// One block of a program. Only an ifPathAhead block is given children by the editor.
struct Block {
    QString id;
    BlockType type = BlockType::moveForward;
    QList<Block> children;

    Block copyWith(QList<Block> newChildren) const { return Block{id, type, std::move(newChildren)}; }

    // Written out: a defaulted comparison would ask whether QList<Block> compares while Block is still
    // incomplete, and Qt's answer to that question would stick.
    friend bool operator==(const Block &a, const Block &b);
};

inline bool operator==(const Block &a, const Block &b)
{
    return a.id == b.id && a.type == b.type &&
           std::equal(a.children.begin(), a.children.end(), b.children.begin(), b.children.end());
}
