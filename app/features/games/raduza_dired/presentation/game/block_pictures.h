#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRectF>

struct FallingBlock;

// A block's whole look (underside, face, gloss and label) composed into one picture per resolution when it is
// first painted, so that a frame draws each block as one copy instead of shapes and a scaled label. Pictures
// of blocks no longer painted are dropped. Used by one painter at a time (worlds are painted on the window's thread).
class BlockPictures {
public:
    struct Picture {
        QImage image;  // device pixels, at the resolution it was asked for
        QRectF units;  // what it covers, in the block's design units from its top-left corner
    };

    // The picture of `block` at `resolution` device pixels per design unit.
    const Picture &picture(const FallingBlock &block, double resolution);
    // Called once after each painted frame: forgets the pictures no frame drew lately.
    void endFrame();

private:
    struct Key {
        qint64 label;
        QRgb face, depth;
        int width, height, resolution; // tenths of a unit; hundredths of a pixel per unit
        bool operator==(const Key &) const = default;
        friend size_t qHash(const Key &k, size_t seed = 0)
        {
            return qHashMulti(seed, k.label, k.face, k.depth, k.width, k.height, k.resolution);
        }
    };
    struct Entry {
        Picture picture;
        quint64 lastFrame = 0;
    };
    QHash<Key, Entry> m_pictures;
    quint64 m_frame = 0;
};
