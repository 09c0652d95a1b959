#include "app/features/games/raduza_dired/presentation/game/block_pictures.h"

#include "app/features/games/raduza_dired/domain/models/falling_block.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace {

constexpr double kBlockRadius = 12;
constexpr double kGlossRadius = 8;
constexpr double kUnderside = 5;
constexpr double kGlossOpacity = 0.15;
// More blocks than a field ever holds at once: below this nothing is swept.
constexpr qsizetype kKeptPictures = 64;
// Frames a picture stays unused before it goes (a second game view may paint between this one's frames).
constexpr quint64 kUnusedFrames = 4;

// The block's body (underside, face and gloss) as vector shapes, in design units from (0, 0).
void paintBlockBody(QPainter &p, const FallingBlock &block)
{
    const double w = block.size.width();
    const double h = block.size.height();
    p.setPen(Qt::NoPen);
    p.setBrush(block.depthColor);
    p.drawRoundedRect(QRectF(0, kUnderside, w, h), kBlockRadius, kBlockRadius);
    p.setBrush(block.blockColor);
    p.drawRoundedRect(QRectF(0, 0, w, h), kBlockRadius, kBlockRadius);
    QColor gloss(Qt::white);
    gloss.setAlphaF(static_cast<float>(kGlossOpacity));
    p.setBrush(gloss);
    p.drawRoundedRect(QRectF(QPointF(4, 4), QPointF(w - 4, h / 2.2 + 4)), kGlossRadius, kGlossRadius);
}

// Where the label lies on the block, in design units, and its rows that are drawn. A label of the block's width
// (its last pixel rounded up) fills the block exactly; a wider one stands out evenly on both sides. Only the
// rows with ink: the rows above and below are transparent.
std::pair<QRectF, QRect> labelPlace(const FallingBlock &block)
{
    const double w = block.size.width();
    const double h = block.size.height();
    const double ratio = block.label.devicePixelRatio();
    const double units = block.label.width() / ratio;
    const double labelWidth = units >= w + 1 / ratio ? units : w;
    const QRect rows = block.labelRows.isNull() ? block.label.rect() : block.labelRows;
    const double unitsPerRow = h / block.label.height();
    return {QRectF((w - labelWidth) / 2, rows.y() * unitsPerRow, labelWidth, rows.height() * unitsPerRow), rows};
}

BlockPictures::Picture compose(const FallingBlock &block, double resolution)
{
    const QRectF body(0, 0, block.size.width(), block.size.height() + kUnderside);
    QRectF units = body;
    QRectF labelUnits;
    QRect labelRows;
    if (!block.label.isNull()) {
        std::tie(labelUnits, labelRows) = labelPlace(block);
        units |= labelUnits;
    }
    QImage image(std::max(1, qCeil(units.width() * resolution)), std::max(1, qCeil(units.height() * resolution)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(resolution, resolution);
    p.translate(-units.topLeft());
    paintBlockBody(p, block);
    if (!block.label.isNull())
        p.drawImage(labelUnits, block.label, QRectF(labelRows));
    return {image, units};
}

} // namespace

const BlockPictures::Picture &BlockPictures::picture(const FallingBlock &block, double resolution)
{
    // The label is made once per block, so its picture's key tells one block from another; the colours and the
    // size are in the key too, for a block made without a label.
    const Key key{block.label.cacheKey(),       block.blockColor.rgba(),
                  block.depthColor.rgba(),      qRound(block.size.width() * 10),
                  qRound(block.size.height() * 10), qRound(resolution * 100)};
    auto found = m_pictures.find(key);
    if (found == m_pictures.end())
        found = m_pictures.insert(key, Entry{compose(block, resolution), 0});
    found->lastFrame = m_frame;
    return found->picture;
}

void BlockPictures::endFrame()
{
    if (m_pictures.size() > kKeptPictures)
        m_pictures.removeIf([this](const auto &entry) { return entry.value().lastFrame + kUnusedFrames < m_frame; });
    ++m_frame;
}
