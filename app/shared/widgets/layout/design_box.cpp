/*
 * Keeps margins, spacing and fixed spaces in design units and turns them into whole pixels with
 * rescale, which every setter calls with the current scale. A new box takes its scale from its
 * parent widget, and rescale passes the scale on to boxes nested directly in it.
 */
#include "app/shared/widgets/layout/design_box.h"

#include "app/shared/widgets/layout/scale_context.h"

#include <QSpacerItem>
#include <QWidget>

#include <cmath>

DesignBox::DesignBox(Direction dir, QWidget *parent) : QBoxLayout(dir, parent)
{
    m_scale = parent ? ScaleContext::scaleOf(parent) : 1.0;
    rescale(m_scale);
}

void DesignBox::setDesignMargins(double left, double top, double right, double bottom)
{
    m_margins = QMarginsF(left, top, right, bottom);
    rescale(m_scale);
}

void DesignBox::setDesignSpacing(double spacing)
{
    m_spacing = spacing;
    rescale(m_scale);
}

void DesignBox::addDesignSpacing(double size)
{
    // Rounded to the nearest pixel: 10 units at scale 1.25 gives 13, as 12.5 rounds away from
    // zero.
    const int p = static_cast<int>(std::lround(size * m_scale));
    auto *item = direction() == LeftToRight || direction() == RightToLeft
        ? new QSpacerItem(p, 0, QSizePolicy::Fixed, QSizePolicy::Minimum)
        : new QSpacerItem(0, p, QSizePolicy::Minimum, QSizePolicy::Fixed);
    addItem(item);
    m_spaces.append({item, size});
}

QLayoutItem *DesignBox::takeAt(int index)
{
    QLayoutItem *item = QBoxLayout::takeAt(index);
    // Dropping the entry keeps rescale from resizing a spacer the caller may already have deleted.
    if (item)
        m_spaces.removeIf([item](const QPair<QSpacerItem *, double> &space) { return space.first == item; });
    return item;
}

void DesignBox::setAllDesignSpacings(double size)
{
    for (auto &space : m_spaces)
        space.second = size;
    rescale(m_scale);
}

void DesignBox::rescale(double scale)
{
    m_scale = scale;
    auto r = [scale](double v) { return static_cast<int>(std::lround(v * scale)); };
    setContentsMargins(r(m_margins.left()), r(m_margins.top()), r(m_margins.right()), r(m_margins.bottom()));
    setSpacing(r(m_spacing));
    const bool horizontal = direction() == LeftToRight || direction() == RightToLeft;
    for (auto &[item, size] : m_spaces) {
        if (horizontal)
            item->changeSize(r(size), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        else
            item->changeSize(0, r(size), QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    // Nested design boxes follow their parent box.
    for (int i = 0; i < count(); ++i) {
        // layout() is null for widget and spacer items, and qobject_cast then gives null too.
        if (auto *inner = qobject_cast<DesignBox *>(itemAt(i)->layout()))
            inner->rescale(scale);
    }
    invalidate();
}
