#pragma once

#include "app/shared/widgets/buttons/pressable_widget.h"
#include "app/shared/widgets/clippers/smooth_rect.h"

#include <QMarginsF>
#include <QPointer>

#include <optional>

class QVariantAnimation;

// The chunky pressable block: a face standing on a darker edge that sinks onto the edge while pressed and,
// with hover enabled, rises 2 units under the mouse (reaching above its given place only while it does). All
// sizes are design units. A block never given an action is a card, read by what it shows (see
// PressableWidget::setSurface); once given one, even none for now, it is a button.
class AppPressedContainer : public PressableWidget {
    Q_OBJECT
public:
    static constexpr double hoverLift = 2;

    AppPressedContainer(QWidget *child, QColor color, QWidget *parent = nullptr);

    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }
    void setColor(QColor color);
    QColor color() const { return m_color; }
    void setShadowColor(std::optional<QColor> color);
    void setRadius(double radius);
    void setBorderRadius(std::optional<CornerRadii> radii);
    void setSmoothing(double smoothing);
    void setDepth(double depth);
    double depth() const { return m_depth; }
    void setPadding(QMarginsF padding);
    void setEnableHover(bool enable);

    // The edge colour: the given shadow colour, or the face colour with each channel times 0.8.
    QColor edgeColor() const;
    static QColor derivedEdgeColor(QColor face);
    // Lift a (design units) for the present state.
    double lift() const;
    // Where the face sits (design units, + is down) and how far below it the edge shows, as animated now.
    double faceOffset() const { return m_current.x(); }
    double edgeOffset() const { return m_current.y(); }
    QVariantAnimation *animation() const { return m_anim; }
    // The face outline in pixels at the present offset.
    QPainterPath faceShape() const;
    // The place the widget was given: its geometry less what it reaches above that while lifted.
    QRect restGeometry() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void pressedChanged() override;
    void hoveredChanged() override;
    void scaleChanged() override;

private:
    QPointer<QWidget> m_child;
    QColor m_color;
    std::optional<QColor> m_shadowColor;
    double m_radius = 16;
    std::optional<CornerRadii> m_borderRadius;
    double m_smoothing = 0.9;
    double m_depth = 4;
    QMarginsF m_padding;
    bool m_enableHover = false;
    QPointF m_current; // (face offset, edge offset)
    QVariantAnimation *m_anim;

    int m_reach = 0; // pixels the widget reaches above its given place
    bool m_settingReach = false;
    QRectF faceRectAt(double offset) const; // pixels
    void refreshReach();
    void placeGiven();
    void retarget();
    void placeChild();
};
