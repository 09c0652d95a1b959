#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"
#include "app/shared/widgets/navigation/floating_navbar_item.h"

#include <QImage>

class NavbarTab;

// The vertical tab rail at the left of wide windows (or in a drawer on small tablets). From 900 wide it is
// translucent white over a blurred picture of what lies behind it; narrower it is white with a right border
// when `opaque`, else transparent.
class AppSideNavbar : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr double railWidth = 140;
    enum class Background { frosted, opaque, clear };

    AppSideNavbar(QList<FloatingNavbarItem> items, int selectedIndex, QColor highlight, bool opaque,
                  QWidget *parent = nullptr);

    void setSelectedIndex(int index);
    void setOpaque(bool opaque);
    QList<NavbarTab *> tabs() const { return m_tabs; }
    Background background() const;
    // The blurred backdrop, rebuilt when the rail's size changes (or on request).
    void invalidateBackdrop();
    int backdropBuilds() const { return m_backdropBuilds; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The backdrop only: the tabs are placed in placeChildren.
    void resizeEvent(QResizeEvent *event) override;
    void scaleChanged() override;
    void placeChildren() override;

private:
    QList<FloatingNavbarItem> m_items;
    QList<NavbarTab *> m_tabs;
    bool m_opaque;
    QImage m_backdrop;
    int m_backdropBuilds = 0;
    void buildBackdrop();
    void runItem(int index);
};
