#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QPointer>

#include <functional>

// The width classes (design units) and the three-slot view that picks one child from its own width.
class ResponsiveLayout : public ScaledWidget {
    Q_OBJECT
public:
    using Factory = std::function<QWidget *()>;
    enum class Slot { none, phone, tablet, desktop };

    static constexpr double tabletWidth = 600;
    static constexpr double desktopWidth = 900;

    // The window width as the views below `DesktopScale` see it (design units); the top-level window's
    // width over the scale when there is no `DesktopScale` above `context`.
    static double windowWidth(const QWidget *context);
    static bool isTablet(const QWidget *context) { return isTabletWidth(windowWidth(context)); }
    static bool isSmallTablet(const QWidget *context) { return isSmallTabletWidth(windowWidth(context)); }
    static bool isDesktop(const QWidget *context) { return isDesktopWidth(windowWidth(context)); }
    static bool isTabletWidth(double w) { return w >= tabletWidth; } // false for NaN
    static bool isSmallTabletWidth(double w) { return w >= tabletWidth && w < desktopWidth; }
    static bool isDesktopWidth(double w) { return w >= desktopWidth; }
    // "a : b" pairs: the tablet value, else the narrower value.
    static double pick(const QWidget *context, double tablet, double phone)
    {
        return isTablet(context) ? tablet : phone;
    }

    // Only the chosen child is built; the others are built when the width first calls for them.
    ResponsiveLayout(Factory phone, Factory tablet, Factory desktop, QWidget *parent = nullptr);

    Slot currentSlot() const { return m_slot; }
    QWidget *currentView() const { return m_view; }
    static Slot slotForWidth(double designWidth);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int w) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Factory m_phone, m_tablet, m_desktop;
    Slot m_slot = Slot::none;
    QPointer<QWidget> m_view;
    void choose();
};
