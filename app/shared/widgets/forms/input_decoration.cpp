#include "app/shared/widgets/forms/input_decoration.h"

#include <QPainter>
#include <QPainterPath>

// Disabled wins over both error and focus; otherwise error picks between the two error outlines
// and focus picks within each pair.
InputOutline InputDecoration::outlineFor(bool isFocused, bool hasError) const
{
    if (!enabled)
        return disabled;
    if (hasError)
        return isFocused ? focusedError : error;
    return isFocused ? focused : normal;
}

void InputDecoration::paint(QPainter &painter, const QRectF &rect, double scale, bool isFocused, bool hasError) const
{
    const InputOutline o = outlineFor(isFocused, hasError);
    const double w = o.width * scale;
    // Inset by half the pen width because the stroke is centred on the path; without it half the
    // outline would fall outside `rect`.
    const QRectF r = rect.adjusted(w / 2, w / 2, -w / 2, -w / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A zero width gets no pen, since a QPen of width 0 would still draw a one-pixel cosmetic
    // line.
    painter.setPen(w > 0 ? QPen(o.color, w) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(r, radius * scale, radius * scale);
    painter.restore();
}
