#include "app/shared/widgets/game/disjoint_rects.h"

namespace {
// The parts of `from` outside `cut`, appended to `out`: at most a band above, a band below and the two sides
// between them.
void appendOutside(const QRect &from, const QRect &cut, QList<QRect> &out)
{
    const QRect overlap = from & cut;
    if (overlap.isEmpty()) {
        out << from;
        return;
    }
    if (from.top() < overlap.top())
        out << QRect(QPoint(from.left(), from.top()), QPoint(from.right(), overlap.top() - 1));
    if (overlap.bottom() < from.bottom())
        out << QRect(QPoint(from.left(), overlap.bottom() + 1), QPoint(from.right(), from.bottom()));
    if (from.left() < overlap.left())
        out << QRect(QPoint(from.left(), overlap.top()), QPoint(overlap.left() - 1, overlap.bottom()));
    if (overlap.right() < from.right())
        out << QRect(QPoint(overlap.right() + 1, overlap.top()), QPoint(from.right(), overlap.bottom()));
}
} // namespace

QList<QRect> disjointRects(const QList<QRect> &rects)
{
    QList<QRect> pieces;
    QList<QRect> fresh, next;
    for (const QRect &rect : rects) {
        if (rect.isEmpty())
            continue;
        // What of this rectangle no piece so far covers.
        fresh = {rect};
        for (const QRect &piece : std::as_const(pieces)) {
            if (!piece.intersects(rect))
                continue;
            next.clear();
            for (const QRect &part : std::as_const(fresh))
                appendOutside(part, piece, next);
            fresh.swap(next);
        }
        pieces << fresh;
    }
    return pieces;
}
