#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"
#include "app/shared/widgets/navigation/floating_navbar_item.h"

#include <QPointer>

class NavbarTab;

// The pill bar at the bottom of narrow windows over a fade strip. The owner places it over the bottom of
// the content; pointer input on the fade strip reaches the content under it.
class AppFloatingNavbar : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr double fadeHeight = 80;

    AppFloatingNavbar(QList<FloatingNavbarItem> items, int selectedIndex, QColor highlight, QWidget *parent = nullptr);

    void setSelectedIndex(int index);
    int selectedIndex() const { return m_selected; }
    QList<NavbarTab *> tabs() const { return m_tabs; }
    // The pill's rectangle (pixels).
    QRectF pillRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QList<FloatingNavbarItem> m_items;
    QList<NavbarTab *> m_tabs;
    int m_selected;
    QColor m_highlight;
    QPointer<QWidget> m_forwardTarget;
    void placeChildren() override;
    QSizeF rowSize() const; // pixels
    bool forwardPointer(QEvent *event);
};
