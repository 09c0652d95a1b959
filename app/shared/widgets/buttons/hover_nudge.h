#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"
#include "app/shared/widgets/painting/box_shadow.h"

#include <QPointer>

#include <functional>

class QVariantAnimation;

// Slides its child up to 4 units right under the mouse; the hover amount t (0..1) runs over 250 ms on
// ease-out-cubic and is handed to `builder`, which updates the child's look (a glow, a border).
class HoverNudge : public ScaledWidget {
    Q_OBJECT
public:
    using Builder = std::function<void(HoverNudge *nudge, double t, QWidget *child)>;
    static constexpr double maxShift = 4;

    HoverNudge(Builder builder, QWidget *child, bool clickable, QWidget *parent = nullptr);

    // One shadow in the theme's primary colour at opacity 0.1 × t, offset 4 × t down, blur 8 × t (design units).
    static BoxShadow shadow(const QWidget *context, double t);

    double t() const { return m_t; }
    bool isHovered() const { return m_hovered; }
    QWidget *child() const { return m_child; }
    QVariantAnimation *animation() const { return m_anim; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Builder m_builder;
    QPointer<QWidget> m_child;
    bool m_hovered = false;
    double m_t = 0;
    QVariantAnimation *m_anim;
    void setHovered(bool hovered);
    void placeChildren() override;
};
