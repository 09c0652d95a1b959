/*
 * Draws a floating, centred pill of NavbarTab widgets above a strip that fades the page into the
 * scaffold colour, and lets pointer input on that strip outside the pill reach the widgets
 * underneath. rowSize() sums the tab hints, pillRect() wraps them in padding above the bottom
 * margin, and placeChildren() and paintEvent() both follow that rectangle. event() routes each
 * mouse and wheel event through forwardPointer() first.
 */
#include "app/shared/widgets/navigation/app_floating_navbar.h"

#include "app/core/theme/app_theme.h"
#include "app/shared/widgets/clippers/smooth_rect.h"
#include "app/shared/widgets/navigation/navbar_tab.h"
#include "app/shared/widgets/painting/box_shadow.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
// Design units, scaled by pxf: the gap below the pill, the pill's inner padding and the space on
// each side of every tab.
constexpr double margin = 16;
constexpr double padding = 12;
constexpr double tabSpacing = 6;
} // namespace

AppFloatingNavbar::AppFloatingNavbar(QList<FloatingNavbarItem> items, int selectedIndex, QColor highlight, QWidget *parent)
    : ScaledWidget(parent), m_items(std::move(items)), m_selected(selectedIndex), m_highlight(highlight)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (int i = 0; i < m_items.size(); ++i) {
        auto *tab = new NavbarTab(NavbarTab::Kind::floating, m_items[i].icon, m_items[i].label, i == selectedIndex,
                                  highlight, this);
        // A tab without an action gets an empty one, so a tap always has something to call.
        tab->setOnTap(m_items[i].onTap ? m_items[i].onTap : std::function<void()>([] {}));
        m_tabs << tab;
    }
    // A tab's label grows and shrinks (its updateGeometry posts the request to this bar): the row follows.
    followLayoutRequests(this, LayoutAnswer::place | LayoutAnswer::repaint);
}

void AppFloatingNavbar::setSelectedIndex(int index)
{
    m_selected = index;
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->select(i == index); // −1 or past the end selects nothing
    placeChildren();
    update();
}

QSizeF AppFloatingNavbar::rowSize() const
{
    double w = 0, h = 0;
    for (NavbarTab *tab : m_tabs) {
        const QSize s = tab->sizeHint();
        // Each tab counts its width plus spacing on both sides: tabs 80 and 100 wide at scale 1
        // give a row of 204, and the pill becomes 228 wide.
        w += s.width() + 2 * pxf(tabSpacing);
        h = qMax(h, double(s.height()));
    }
    return QSizeF(w, h);
}

QRectF AppFloatingNavbar::pillRect() const
{
    const QSizeF row = rowSize();
    const double w = row.width() + 2 * pxf(padding);
    const double h = row.height() + 2 * pxf(padding);
    // Centred across the bar, with its bottom 16 above the bar's bottom edge.
    return QRectF((width() - w) / 2, height() - pxf(margin) - h, w, h);
}

QSize AppFloatingNavbar::sizeHint() const
{
    const double pillH = rowSize().height() + 2 * pxf(padding) + 2 * pxf(margin);
    // Tall enough for the pill and its margins, or for the fade strip when that is taller.
    return QSize(qCeil(rowSize().width() + 2 * pxf(padding + margin)), qCeil(qMax(pillH, pxf(fadeHeight))));
}

void AppFloatingNavbar::placeChildren()
{
    const QRectF pill = pillRect();
    double x = pill.left() + pxf(padding);
    for (NavbarTab *tab : m_tabs) {
        const QSize s = tab->sizeHint();
        x += pxf(tabSpacing);
        // Each tab keeps its hint size and is centred vertically in the pill's inner height.
        tab->setGeometry(qRound(x), qRound(pill.top() + pxf(padding) + (pill.height() - 2 * pxf(padding) - s.height()) / 2),
                         s.width(), s.height());
        x += s.width() + pxf(tabSpacing);
    }
}

bool AppFloatingNavbar::forwardPointer(QEvent *event)
{
    const auto type = event->type();
    const bool isMouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                         type == QEvent::MouseMove || type == QEvent::MouseButtonDblClick;
    if (!isMouse && type != QEvent::Wheel)
        return false;
    const QPointF pos = static_cast<QSinglePointEvent *>(event)->position();
    // A new target is chosen on a press, on every wheel event, or when none is held; moves and
    // releases after a press go to the widget that got the press.
    if (type == QEvent::MouseButtonPress || type == QEvent::Wheel || !m_forwardTarget) {
        if (pillRect().contains(pos))
            return false;
        // What lies under the fade strip: the topmost widget there other than this bar.
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        // childAt skips widgets transparent for mouse events, so flipping the flag around the
        // lookup finds what lies behind the bar.
        QWidget *under = window()->childAt(mapTo(window(), pos.toPoint()));
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        // The bar and its own tabs are never targets, so a hit on them falls back to normal
        // handling.
        m_forwardTarget = under && under != this && !isAncestorOf(under) ? under : nullptr;
    }
    QPointer<QWidget> target = m_forwardTarget;
    if (!target)
        return false;
    // The position goes through global coordinates into the target's own.
    const QPointF local = target->mapFromGlobal(mapToGlobal(pos));
    if (type == QEvent::Wheel) {
        auto *w = static_cast<QWheelEvent *>(event);
        QWheelEvent copy(local, w->globalPosition(), w->pixelDelta(), w->angleDelta(), w->buttons(), w->modifiers(),
                         w->phase(), w->inverted());
        QApplication::sendEvent(target, &copy);
        // Wheel events hold no target, so the next one hit-tests again.
        m_forwardTarget = nullptr;
    } else {
        auto *m = static_cast<QMouseEvent *>(event);
        QMouseEvent copy(type, local, m->scenePosition(), m->globalPosition(), m->button(), m->buttons(), m->modifiers());
        QApplication::sendEvent(target, &copy);
        // The target is kept until the last button is released.
        if (type == QEvent::MouseButtonRelease && m->buttons() == Qt::NoButton)
            m_forwardTarget = nullptr;
    }
    return true;
}

bool AppFloatingNavbar::event(QEvent *event)
{
    if (forwardPointer(event))
        return true;
    return ScaledWidget::event(event);
}

void AppFloatingNavbar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The fade strip: content scrolling under the bar fades out instead of ending at a hard edge.
    const double fadeH = pxf(fadeHeight);
    const QRectF strip(0, height() - fadeH, width(), fadeH);
    QLinearGradient fade(strip.bottomLeft(), strip.topLeft());
    QColor bg = theme().scaffoldBackgroundColor;
    // Alpha from the strip's bottom (stop 0) to its top (stop 1) in even quarter steps: opaque
    // over the bottom quarter, nearly clear at the top.
    const double stops[] = {1.0, 1.0, 0.85, 0.45, 0.02};
    for (int i = 0; i < 5; ++i) {
        bg.setAlphaF(stops[i]);
        fade.setColorAt(i / 4.0, bg);
    }
    p.fillRect(strip, fade);

    const QRectF pill = pillRect();
    const double bw = pxf(1.5);
    // Inset by half the pen width so the 1.5 outline lies inside the pill; the radius, capped at
    // 100, is half the height for any pill under 200 tall, giving round ends.
    const QPainterPath path = SmoothRect::path(pill.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2),
                                               CornerRadii::all(qMin(pxf(100), pill.height() / 2)), 1.0);
    BoxShadow{QColor::fromRgba(0x14000000), QPointF(0, pxf(8)), pxf(24)}.paint(p, path);
    const QColor ov = theme().colorScheme.outlineVariant;
    // Falls back to onBackground when the scheme has no valid outlineVariant.
    p.setPen(QPen(ov.isValid() ? ov : theme().colorScheme.onBackground, bw));
    p.setBrush(theme().colorScheme.surface);
    p.drawPath(path);
}
