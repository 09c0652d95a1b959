#pragma once

#include <QColor>
#include <QMarginsF>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

// One outline of a field: width in design units and colour.
struct InputOutline {
    double width = 1;
    QColor color;
    bool operator==(const InputOutline &) const = default;
};

// The filled outline decoration the form fields share (design units). Fields paint it behind their editor.
struct InputDecoration {
    QString hint;
    double contentPadding = 16;
    double radius = 12;
    QString prefixIcon; // an icon name, empty for none
    QString suffixIcon;
    QColor fill;
    InputOutline normal, focused, error, focusedError, disabled;
    bool enabled = true;
    bool operator==(const InputDecoration &) const = default;

    // The outline for a state (a disabled field shows the disabled outline whatever else holds).
    InputOutline outlineFor(bool focused, bool hasError) const;
    // Fills and outlines `rect` (pixels) at `scale`.
    void paint(QPainter &painter, const QRectF &rect, double scale, bool focused, bool hasError) const;
};
