#include "app/shared/widgets/painting/scroll_pictures.h"

#include "app/shared/widgets/painting/picture_job.h"

#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace {
// The rows of `image` that hold anything: [first, end), empty when none.
std::pair<int, int> scrollPictureRows(const QImage &image)
{
    const auto holdsAnything = [&image](int y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        return std::any_of(row, row + image.width(), [](QRgb pixel) { return pixel != 0; });
    };
    int first = 0, end = image.height();
    while (first < end && !holdsAnything(first))
        ++first;
    while (end > first && !holdsAnything(end - 1))
        --end;
    return {first, end};
}

QImage transparentScrollPicture(QSize size, qreal ratio)
{
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// Where the open scroll's parchment lies and where the unrolling one lies now, along x (pixels of the area).
struct Stretch {
    double openLeft, openRight, left, right;

    // Lays rows [top, bottom) of `open` down: columns within `keep` of the open parchment's edges (and all
    // beyond them) shifted with their edge, the columns between stretched to the parchment's width now. When the
    // parchment is narrower than the two kept parts, each side keeps up to the middle. `middle` false leaves
    // out the stretched part (it lies under the parchment).
    void draw(QPainter &painter, const QImage &open, double top, double bottom, double keep, bool middle) const
    {
        const double ratio = open.devicePixelRatio(), width = open.width() / ratio;
        const double half = std::floor((right - left) / 2 * ratio) / ratio;
        keep = std::ceil(keep * ratio) / ratio; // the pieces meet on whole device pixels
        const double kept = std::min(keep, half);
        const double height = bottom - top;
        if (height <= 0)
            return;
        const auto piece = [&](double from, double to, double targetFrom, double targetTo) {
            if (to > from && targetTo > targetFrom)
                drawImageInBands(painter, QRectF(targetFrom, top, targetTo - targetFrom, height), open,
                                         QRectF(from * ratio, top * ratio, (to - from) * ratio, height * ratio));
        };
        piece(0, openLeft + kept, left - openLeft, left + kept);
        piece(openRight - kept, width, right - kept, right + (width - openRight));
        if (middle && keep < half)
            piece(openLeft + keep, openRight - keep, left + keep, right - keep);
    }
};
} // namespace

// What the jobs paint into, shared with them so that none outlives it: the open scroll whole, its shadow alone,
// its parchment alone, and its rods on a picture wider by a margin each side (the open scroll's left knobs stand
// out past its left edge, the right ones past its right edge).
struct ScrollPictures::Pieces {
    enum Piece { openScroll, shadow, parchment, rods, count };

    ScrollPainter style;
    QSize size;
    qreal ratio = 1;
    double rodMargin = 0;
    QImage images[count];
    // The rows of each picture that hold anything, in pixels of the area, a frame lays down no other row.
    double firstRow[count] = {}, endRow[count] = {};
    std::atomic<bool> claimed[count] = {};
    std::atomic<bool> dropped = false;
    std::atomic<int> done = 0;
    QSemaphore paintedByPool; // one for each piece a job of the pool painted
    bool collected = false;   // read and set by the owner only

    void paint(int piece)
    {
        const QSizeF area(size);
        QImage image = transparentScrollPicture(piece == rods ? QSize(size.width() + 2 * int(rodMargin), size.height())
                                                              : size,
                                                ratio);
        {
            QPainter p(&image);
            switch (piece) {
            case openScroll:
                style.paint(p, area);
                break;
            case shadow:
                style.paintShadow(p, area);
                break;
            case parchment:
                style.paintParchment(p, area);
                break;
            default:
                p.translate(rodMargin, 0);
                style.paintRods(p, area);
                break;
            }
        }
        if (piece == shadow || piece == parchment) {
            const auto [first, end] = scrollPictureRows(image);
            firstRow[piece] = std::floor(first / ratio);
            endRow[piece] = std::ceil(end / ratio);
        }
        images[piece] = std::move(image);
        done.fetch_add(1);
    }

    // A job of the pool: its piece, unless the owner took it first or dropped the pictures.
    void paintInPool(int piece)
    {
        if (dropped.load() || claimed[piece].exchange(true))
            return;
        paint(piece);
        paintedByPool.release();
    }
};

ScrollPictures::ScrollPictures(const ScrollPainter &style, QSize size, qreal ratio)
    : m_pieces(std::make_shared<Pieces>()), m_style(style), m_size(size), m_ratio(ratio)
{
    m_style.progress = 1;
    m_rodMargin = std::ceil(0.2 * ScrollPainter::geometry(QSizeF(size), 1).rodWidth) + 2;
    m_pieces->style = m_style;
    m_pieces->size = size;
    m_pieces->ratio = ratio;
    m_pieces->rodMargin = m_rodMargin;
    for (int piece = 0; piece < Pieces::count; ++piece)
        QThreadPool::globalInstance()->start([pieces = m_pieces, piece] { pieces->paintInPool(piece); });
}

ScrollPictures::~ScrollPictures() { m_pieces->dropped.store(true); }

bool ScrollPictures::isReady() const { return m_pieces->done.load() == Pieces::count; }

const ScrollPictures::Pieces &ScrollPictures::ready() const
{
    Pieces &pieces = *m_pieces;
    if (pieces.collected)
        return pieces;
    int mine[Pieces::count], taken = 0;
    for (int piece = 0; piece < Pieces::count; ++piece)
        if (!pieces.claimed[piece].exchange(true))
            mine[taken++] = piece;
    if (taken > 0)
        paintInOneJob([&] {
            for (int i = 0; i < taken; ++i)
                pieces.paint(mine[i]);
        });
    pieces.paintedByPool.acquire(Pieces::count - taken);
    pieces.collected = true;
    // Each rod with its knobs lies on its side of the middle of the open scroll's parchment.
    const ScrollPainter::Geometry g = ScrollPainter::geometry(QSizeF(m_size), 1);
    m_rodsSplit = int(std::round((m_rodMargin + g.parchmentLeft + g.parchmentWidth / 2) * m_ratio));
    return pieces;
}

QImage ScrollPictures::open() const { return ready().images[Pieces::openScroll]; }

QRectF ScrollPictures::reach(double progress) const
{
    const double p = std::clamp(progress, 0.0, 1.0);
    const QRectF all(QPointF(0, 0), QSizeF(m_size));
    if (p >= 1)
        return all;
    // What a frame lays down moves with the parchment's edges: the open scroll left of its parchment (the rod,
    // the knobs' margin and the shadow) shifted with the left edge, and right of it with the right edge.
    const ScrollPainter::Geometry open = ScrollPainter::geometry(QSizeF(m_size), 1);
    const ScrollPainter::Geometry now = ScrollPainter::geometry(QSizeF(m_size), p);
    const double leftShift = now.parchmentLeft - open.parchmentLeft;
    const double rightShift = now.parchmentLeft + now.parchmentWidth - (open.parchmentLeft + open.parchmentWidth);
    const double slack = m_rodMargin + 2; // the knobs, and the shift's rounding to whole device pixels
    return QRectF(QPointF(leftShift - slack, 0), QPointF(m_size.width() + rightShift + slack, m_size.height())) & all;
}

QImage ScrollPictures::frame(double progress) const
{
    const double p = std::clamp(progress, 0.0, 1.0);
    if (p >= 1)
        return open();
    ScrollPainter closed = m_style;
    closed.progress = p;
    if (p <= 0)
        return closed.picture(m_size, m_ratio);
    ready();
    const QRectF reachNow = reach(p);
    if (m_frame.isNull() || !m_frame.isDetached()) {
        m_frame = transparentScrollPicture(m_size, m_ratio);
        m_frameReach = QRectF();
    }
    paintAsOneJob(m_frame, [this, p, reachNow](QPainter &painter) {
        // Only what the last frame may have painted is cleared: a frame lays nothing down beyond its reach.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(m_frameReach, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        paintUnrolling(painter, p);
    });
    m_frameReach = reachNow;
    return m_frame;
}

void ScrollPictures::paintFrame(QPainter &painter, double progress) const
{
    ready();
    painter.save();
    paintUnrolling(painter, std::clamp(progress, 0.0, 1.0));
    painter.restore();
}

void ScrollPictures::paintUnrolling(QPainter &painter, double progress) const
{
    const QSizeF area(m_size);
    const QImage &shadow = m_pieces->images[Pieces::shadow];
    const ScrollPainter::Geometry open = ScrollPainter::geometry(area, 1), now = ScrollPainter::geometry(area, progress);
    const double top = now.bandTop, bottom = now.bandTop + now.bandHeight;
    // Each side moves by whole device pixels (within half a pixel of where it belongs): what is shifted keeps
    // its crisp edges, and the rods meet the parchment's edges as at rest.
    const auto whole = [this](double x) { return std::round(x * m_ratio) / m_ratio; };
    const double openRight = open.parchmentLeft + open.parchmentWidth;
    const double leftShift = whole(now.parchmentLeft - open.parchmentLeft);
    const double rightShift = whole(now.parchmentLeft + now.parchmentWidth - openRight);
    const Stretch stretch{open.parchmentLeft, openRight, open.parchmentLeft + leftShift, openRight + rightShift};
    // Only the stretched middle is resampled, smoothly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (progress > 0.02 && now.parchmentWidth > 0) {
        // The shadow shows above, below and beside the parchment only; its corners keep their round fall-off.
        const double reach = 3 * ScrollPainter::shadowBlur + 2;
        const double shadowFrom = m_pieces->firstRow[Pieces::shadow], shadowTo = m_pieces->endRow[Pieces::shadow];
        stretch.draw(painter, shadow, shadowFrom, top + 1, reach, true);
        stretch.draw(painter, shadow, bottom - 1, shadowTo, reach, true);
        stretch.draw(painter, shadow, top + 1, bottom - 1, 2, false);
    }
    if (now.parchmentWidth > 0) {
        // The edges keep their outline; the shades, grain, lines and curls are stretched with the parchment.
        stretch.draw(painter, m_pieces->images[Pieces::parchment], m_pieces->firstRow[Pieces::parchment],
                     m_pieces->endRow[Pieces::parchment], 2, true);
    }
    // Closed far enough, the rods overlap and the parchment between them has no width: they follow their own places.
    const QImage &rods = m_pieces->images[Pieces::rods];
    const double split = m_rodsSplit / m_ratio, rodsHeight = rods.height() / m_ratio;
    const double rightWidth = rods.width() / m_ratio - split;
    drawImageInBands(painter, QRectF(whole(now.leftRod - open.leftRod) - m_rodMargin, 0, split, rodsHeight),
                             rods, QRectF(0, 0, m_rodsSplit, rods.height()));
    drawImageInBands(painter,
                             QRectF(split - m_rodMargin + whole(now.rightRod - open.rightRod), 0, rightWidth, rodsHeight),
                             rods, QRectF(m_rodsSplit, 0, rods.width() - m_rodsSplit, rods.height()));
}
