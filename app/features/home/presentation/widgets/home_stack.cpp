/*
 * Stacks widgets and fixed gaps top to bottom in one column, centred and no wider than the max
 * width, each widget as tall as it asks at the column's width. Items keep their add order in
 * m_items. Every add or change re-places the children at once. heightForWidth walks the same list
 * with the same per-item heights, so the height reported to the parent matches the placement.
 * Widgets are held by QPointer, so one that is deleted counts as zero height.
 */
#include "app/features/home/presentation/widgets/home_stack.h"

#include <QEvent>

// Null or hidden widgets take no room. A heightForWidth of -1 (the default when a widget does not
// support it) falls back to the sizeHint height.
int heightAtWidth(const QWidget *widget, int width)
{
    if (!widget || widget->isHidden())
        return 0;
    const int h = widget->hasHeightForWidth() ? widget->heightForWidth(width) : -1;
    return h >= 0 ? h : widget->sizeHint().height();
}

HomeStack::HomeStack(double maxWidth, QWidget *parent) : ScaledWidget(parent), m_maxWidth(maxWidth)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    followLayoutRequests(this, LayoutAnswer::grow | LayoutAnswer::place);
}

void HomeStack::addWidget(QWidget *widget)
{
    // Read before setParent, because reparenting hides the widget. WA_WState_ExplicitShowHide
    // separates a widget that called hide() itself from one that was simply never shown.
    const bool hidItself = widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
    widget->setParent(this);
    m_items.push_back(Item{widget, 0});
    // A widget that hid itself (a card with nothing to show) stays hidden; the others show with the column.
    if (!hidItself)
        widget->show();
    placeChildren();
}

void HomeStack::addSpace(double design)
{
    m_items.push_back(Item{nullptr, design});
    placeChildren();
}

// gapIndex counts only gap items, starting at 0. An index past the last gap changes nothing but
// still re-places the children.
void HomeStack::setSpace(int gapIndex, double design)
{
    int n = 0;
    for (Item &item : m_items) {
        if (item.widget)
            continue;
        if (n++ == gapIndex)
            item.space = design;
    }
    placeChildren();
}

// Example at scale 1: width 1200 with 20+20 padding gives inner 1160, capped to 1000. A width
// narrower than the padding gives 0, not a negative width.
int HomeStack::columnWidth(int width) const
{
    const int inner = width - px(m_padding.left() + m_padding.right());
    return std::max(0, std::min(inner, px(m_maxWidth)));
}

int HomeStack::heightForWidth(int width) const
{
    const int w = columnWidth(width);
    int h = px(m_padding.top() + m_padding.bottom());
    for (const Item &item : m_items)
        h += item.widget ? heightAtWidth(item.widget, w) : px(item.space);
    return h;
}

QSize HomeStack::sizeHint() const { return QSize(px(m_maxWidth), heightForWidth(px(m_maxWidth))); }

void HomeStack::placeChildren()
{
    const int w = columnWidth(width());
    // Centres the column inside the padded area. Continuing the example: 20 + (1200-40-1000)/2 =
    // 100.
    const int x = px(m_padding.left()) + (width() - px(m_padding.left() + m_padding.right()) - w) / 2;
    int y = px(m_padding.top());
    for (const Item &item : m_items) {
        if (!item.widget) {
            y += px(item.space);
            continue;
        }
        const int h = heightAtWidth(item.widget, w);
        item.widget->setGeometry(x, y, w, h);
        y += h;
    }
}
