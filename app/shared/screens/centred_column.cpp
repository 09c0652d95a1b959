/*
 * Stacks items as a column centred both ways: placeChildren sizes each live item against the
 * column width, adds up gaps and heights, then shifts the whole stack down to centre it
 * vertically.
 */
#include "app/shared/screens/centred_column.h"

#include <QEvent>

#include <algorithm>

CentredColumn::CentredColumn(double maxWidth, QWidget *parent) : ScaledWidget(parent), m_maxWidth(maxWidth)
{
    // An item that grows or shrinks posts its request here.
    followLayoutRequests(this);
}

void CentredColumn::addItem(QWidget *item, double gapBefore, bool fullWidth)
{
    item->setParent(this);
    item->show();
    m_items.append(Item{item, gapBefore, fullWidth});
    placeChildren();
}

void CentredColumn::placeChildren()
{
    // The column leaves 48 design units (24 per side) of the area free and never exceeds maxWidth;
    // for example, 400 px available and px as identity gives min(352, 480) = 352.
    const int columnWidth = std::max(0, std::min(width() - px(48), px(m_maxWidth)));
    QList<QRect> boxes;
    int total = 0;
    for (const Item &item : m_items) {
        // Deleted items are skipped in both passes, so boxes[i] stays matched to the live item it
        // was built for.
        if (!item.widget)
            continue;
        const int w = item.fullWidth ? columnWidth : std::min(columnWidth, item.widget->sizeHint().width());
        const int h = item.widget->hasHeightForWidth() ? item.widget->heightForWidth(w) : item.widget->sizeHint().height();
        total += px(item.gapBefore);
        boxes.append(QRect((width() - w) / 2, total, w, h));
        total += h;
    }
    const int top = std::max(0, (height() - total) / 2);
    int i = 0;
    for (const Item &item : m_items) {
        if (!item.widget)
            continue;
        item.widget->setGeometry(boxes[i++].translated(0, top));
    }
}
