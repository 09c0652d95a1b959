/*
 * Lays out children left to right at their size hints, starting a new line when the next one would
 * pass the given width. One routine, arrange, both measures (heightForWidth, sizeHint) and places
 * (placeChildren, addWidget), so measured and placed heights agree. Children are held through
 * QPointer, so one deleted elsewhere is skipped rather than touched.
 */
#include "app/shared/widgets/layout/wrap_box.h"

#include <QEvent>

#include <algorithm>

WrapBox::WrapBox(double spacing, double runSpacing, QWidget *parent)
    : ScaledWidget(parent), m_spacing(spacing), m_runSpacing(runSpacing)
{
    // Height-for-width lets the parent layout ask how tall the wrapped lines are at the width it
    // offers.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // A child that changed its size hint re-flows the lines.
    followLayoutRequests(this, LayoutAnswer::place | LayoutAnswer::grow);
}

void WrapBox::addWidget(QWidget *child)
{
    child->setParent(this);
    m_items.append(child);
    child->show();
    updateGeometry();
    // With apply set, every child is placed now at the current width rather than at the next
    // placement pass.
    arrange(width(), true);
}

void WrapBox::clear()
{
    for (const QPointer<QWidget> &item : std::as_const(m_items))
        delete item.data();
    m_items.clear();
    updateGeometry();
}

QList<QWidget *> WrapBox::items() const
{
    QList<QWidget *> out;
    for (const QPointer<QWidget> &item : m_items)
        if (item)
            out.append(item);
    return out;
}

int WrapBox::columnWidth(int width, int columns) const
{
    const int n = std::max(columns, 1);
    // Example: width 300, 3 columns, spacing 8 px gives (300 - 2*8) / 3 = 94; the max keeps a
    // too-narrow width at 0.
    return std::max(0, (width - (n - 1) * px(m_spacing)) / n);
}

int WrapBox::arrange(int width, bool apply) const
{
    const int gap = px(m_spacing);
    const int runGap = px(m_runSpacing);
    int x = 0, y = 0, lineHeight = 0;
    for (const QPointer<QWidget> &item : m_items) {
        if (!item || item->isHidden())
            continue;
        const QSize hint = item->sizeHint();
        // The x > 0 test keeps at least one child on each line, so a child wider than the width
        // gets a line of its own, its placed width clamped to the box.
        if (x > 0 && x + hint.width() > width) {
            x = 0;
            y += lineHeight + runGap;
            lineHeight = 0;
        }
        if (apply)
            item->setGeometry(x, y, std::min(hint.width(), std::max(width, 1)), hint.height());
        x += hint.width() + gap;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight;
}

QSize WrapBox::sizeHint() const
{
    int w = 0;
    for (const QPointer<QWidget> &item : m_items)
        if (item)
            w += item->sizeHint().width() + px(m_spacing);
    w = std::max(0, w - px(m_spacing));
    return QSize(w, arrange(std::max(w, 1), false));
}

QSize WrapBox::minimumSizeHint() const
{
    int w = 0;
    for (const QPointer<QWidget> &item : m_items)
        if (item)
            w = std::max(w, item->sizeHint().width());
    return QSize(w, 0);
}

int WrapBox::heightForWidth(int width) const { return arrange(width, false); }

void WrapBox::placeChildren()
{
    arrange(width(), true);
}
