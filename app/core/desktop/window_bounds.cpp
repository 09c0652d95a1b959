/*
 * Converts the window bounds to and from the "left,top,width,height" preference text and chooses
 * the rectangle a new window opens with. decodeBounds feeds initialWindowBounds, and encodeBounds
 * produces the text the bounds saver stores.
 */
#include "app/core/desktop/window_bounds.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// A corner exactly on the right or bottom edge lies outside.
bool containsPoint(const QRectF &area, double x, double y)
{
    // Example: with a work area 0 to 1920 wide, a window whose right edge lies exactly at 1920
    // fails this test.
    return area.left() <= x && x < area.right() && area.top() <= y && y < area.bottom();
}

QString roundedText(double value)
{
    return QString::number(static_cast<qint64>(std::round(value)));
}

} // namespace

std::optional<QRectF> decodeBounds(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QStringList parts = text->split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    double values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toDouble(&ok);
        // Infinite or NaN bounds would reach the window manager as garbage.
        if (!ok || !std::isfinite(values[i]))
            return std::nullopt;
    }
    // Width and height are added to the corner. A negative size is kept here and then fails the
    // minimum-size check in initialWindowBounds.
    return QRectF(QPointF(values[0], values[1]), QPointF(values[0] + values[2], values[1] + values[3]));
}

QString encodeBounds(const QRectF &bounds)
{
    return QStringList{roundedText(bounds.left()), roundedText(bounds.top()), roundedText(bounds.right() - bounds.left()),
                       roundedText(bounds.bottom() - bounds.top())}
        .join(QLatin1Char(','));
}

QRectF initialWindowBounds(const std::optional<QRectF> &saved, const QList<QRectF> &workAreas)
{
    // Both corners must lie in the same work area, so a window spanning two screens falls back to
    // the default.
    if (saved && saved->width() >= WindowSizeLimits::minWidth && saved->height() >= WindowSizeLimits::minHeight) {
        for (const QRectF &area : workAreas) {
            if (containsPoint(area, saved->left(), saved->top()) && containsPoint(area, saved->right(), saved->bottom()))
                return *saved;
        }
    }
    if (workAreas.isEmpty())
        return QRectF(0, 0, WindowSizeLimits::minWidth, WindowSizeLimits::minHeight);
    const QRectF &primary = workAreas.first();
    // Example: a 1920×1080 area gives 1536×864. A 1280×720 area gives 1024×680, with the height
    // raised to the minimum. The outer min keeps the window no larger than a work area that is
    // smaller than the minimum.
    const double w = std::min(std::clamp(WindowSizeLimits::defaultShare * primary.width(), WindowSizeLimits::minWidth,
                                         WindowSizeLimits::defaultMaxWidth),
                              primary.width());
    const double h = std::min(std::clamp(WindowSizeLimits::defaultShare * primary.height(), WindowSizeLimits::minHeight,
                                         WindowSizeLimits::defaultMaxHeight),
                              primary.height());
    const QPointF centre = primary.center();
    return QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
}
