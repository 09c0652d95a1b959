#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

// Sizes of the desktop window, in logical pixels.
struct WindowSizeLimits {
    static constexpr double minWidth = 1024;
    static constexpr double minHeight = 680;
    static constexpr double defaultMaxWidth = 1600;
    static constexpr double defaultMaxHeight = 1000;
    static constexpr double defaultShare = 0.8;
};

// The saved rectangle of the "desktop_window_bounds" text ("left,top,width,height"), or none when the text is
// missing or is not exactly four finite numbers.
std::optional<QRectF> decodeBounds(const std::optional<QString> &text);

// The preference text of `bounds`: left, top, width and height, each rounded half away from zero.
QString encodeBounds(const QRectF &bounds);

// The rectangle to open with: the saved one when it is large enough and lies within one work area, else a
// default centred on the first work area (the primary display's). `workAreas` lists the primary first.
QRectF initialWindowBounds(const std::optional<QRectF> &saved, const QList<QRectF> &workAreas);
