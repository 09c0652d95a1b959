/*
 * Builds one side-kind tab per item and stacks them, centred horizontally, in a column centred
 * vertically below a top gap. A tap goes through runItem, which closes an open enclosing drawer
 * before running the item's action; selection changes only when the owner calls setSelectedIndex.
 * On desktop, painting uses a cached blurred image of the parent and sibling widgets behind the
 * rail, under a white tint. Otherwise it paints white with a right edge line, or nothing. The
 * cached image is cleared on resize and on scale change, and rebuilt on the next paint.
 */
#include "app/shared/widgets/navigation/app_side_navbar.h"

#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/navigation/app_drawer.h"
#include "app/shared/widgets/navigation/navbar_tab.h"
#include "app/shared/widgets/painting/gaussian_blur.h"

#include <QPainter>

namespace {
constexpr double padV = 32;
constexpr double topGap = 32;
constexpr double sideTabSpacing = 18;
} // namespace

AppSideNavbar::AppSideNavbar(QList<FloatingNavbarItem> items, int selectedIndex, QColor highlight, bool opaque, QWidget *parent)
    : ScaledWidget(parent), m_items(std::move(items)), m_opaque(opaque)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    for (int i = 0; i < m_items.size(); ++i) {
        auto *tab = new NavbarTab(NavbarTab::Kind::side, m_items[i].icon, m_items[i].label, i == selectedIndex,
                                  highlight, this);
        // The index is captured by value, so each tab runs its own item.
        tab->setOnTap([this, i] { runItem(i); });
        m_tabs << tab;
    }
}

void AppSideNavbar::runItem(int index)
{
    // For an index out of range, QList::value returns a default item with an empty action, so
    // nothing runs. The action is copied before the drawer closes.
    auto action = m_items.value(index).onTap;
    // In an open drawer the drawer closes first, then the item acts.
    if (AppDrawer *drawer = AppDrawer::enclosing(this); drawer && drawer->isOpen())
        drawer->close();
    if (action)
        action();
}

void AppSideNavbar::setSelectedIndex(int index)
{
    // Every tab is told; an index outside the list leaves no tab selected.
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->select(i == index);
}

void AppSideNavbar::setOpaque(bool opaque)
{
    m_opaque = opaque;
    update();
}

AppSideNavbar::Background AppSideNavbar::background() const
{
    if (ResponsiveLayout::isDesktop(this))
        return Background::frosted;
    return m_opaque ? Background::opaque : Background::clear;
}

QSize AppSideNavbar::sizeHint() const
{
    // Example at scale 1 with two tabs 100 tall: 64 + 32 + 2 × (100 + 36) = 368.
    int h = px(2 * padV + topGap);
    for (NavbarTab *tab : m_tabs)
        h += tab->sizeHint().height() + 2 * px(sideTabSpacing);
    return QSize(px(railWidth), h);
}

void AppSideNavbar::placeChildren()
{
    int total = 0;
    for (NavbarTab *tab : m_tabs)
        total += tab->sizeHint().height() + 2 * px(sideTabSpacing);
    const int top = px(padV + topGap);
    const int room = height() - top - px(padV);
    // Tabs are centred in the room between the top gap and the bottom padding. When they do not
    // fit, qMax pins them to the top instead of moving them up over the gap.
    int y = top + qMax(0, (room - total) / 2);
    for (NavbarTab *tab : m_tabs) {
        const QSize s = tab->sizeHint();
        y += px(sideTabSpacing);
        tab->setGeometry((width() - s.width()) / 2, y, s.width(), s.height());
        y += s.height() + px(sideTabSpacing);
    }
}

void AppSideNavbar::scaleChanged()
{
    ScaledWidget::scaleChanged();
    invalidateBackdrop();
}

void AppSideNavbar::resizeEvent(QResizeEvent *event)
{
    ScaledWidget::resizeEvent(event);
    invalidateBackdrop();
}

void AppSideNavbar::invalidateBackdrop()
{
    m_backdrop = QImage();
    update();
}

void AppSideNavbar::buildBackdrop()
{
    // Every attempt is counted, including those that give up.
    ++m_backdropBuilds;
    QWidget *behind = parentWidget();
    if (!behind || width() <= 0 || height() <= 0) {
        m_backdrop = QImage();
        return;
    }
    const double sigma = pxf(10);
    // A margin of three sigma around the rail lets the blur at its edges draw on real pixels
    // beyond them; the area is clipped to the parent.
    const int margin = qCeil(sigma * 3);
    const QRect area = geometry().adjusted(-margin, -margin, margin, margin).intersected(behind->rect());
    QImage img(area.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // What lies behind: the parent's own background and its other children, never this rail.
        QPainter p(&img);
        behind->render(&p, QPoint(), QRegion(area), QWidget::DrawWindowBackground);
        for (QObject *o : behind->children()) {
            auto *sibling = qobject_cast<QWidget *>(o);
            if (!sibling || sibling == this || !sibling->isVisible() || sibling->isWindow() ||
                !sibling->geometry().intersects(area))
                continue;
            // local is the part of the area that lies inside the sibling, in the sibling's
            // coordinates. For an area at (10,10) and a sibling at (50,20) lying wholly inside it,
            // the sibling is drawn at (40,10) in the image.
            const QRect local = area.translated(-sibling->pos()).intersected(sibling->rect());
            sibling->render(&p, sibling->pos() + local.topLeft() - area.topLeft(), QRegion(local),
                            QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
    }
    GaussianBlur::apply(img, sigma);
    // The copy keeps only the rail's own rectangle and drops the blur margin; the rail's offset
    // inside the area is its position minus the area's position.
    m_backdrop = img.copy(QRect(geometry().topLeft() - area.topLeft(), size()));
}

void AppSideNavbar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    switch (background()) {
    case Background::frosted:
        // The backdrop is built lazily on a frosted paint. If building fails (no parent, zero
        // size), only the tint is drawn, and the next paint tries again because the image stays
        // null.
        if (m_backdrop.isNull())
            buildBackdrop();
        if (!m_backdrop.isNull())
            p.drawImage(0, 0, m_backdrop);
        p.fillRect(rect(), QColor::fromRgba(0x66FFFFFF)); // white at 40 %
        break;
    case Background::opaque:
        p.fillRect(rect(), Qt::white);
        // A one-pixel line along the right edge.
        p.fillRect(QRectF(width() - pxf(1), 0, pxf(1), height()), QColor::fromRgba(0x0D000000));
        break;
    case Background::clear:
        break;
    }
}
