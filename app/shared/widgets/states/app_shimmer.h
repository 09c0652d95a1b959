#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"
#include "app/shared/widgets/states/state_view_themes.h"

#include <QImage>
#include <QPointer>

#include <optional>

class QVariantAnimation;

// A skeleton shape with a light band sweeping across it. The shape is a view drawn white (or a rounded box);
// only its coverage counts: it is painted once per size into a mask, and each frame fills that mask with
// the moving gradient.
class AppShimmer : public ScaledWidget {
    Q_OBJECT
public:
    // `shape` is kept hidden and rendered into the mask.
    explicit AppShimmer(QWidget *shape, QWidget *parent = nullptr, AppShimmerTheme look = AppShimmerTheme());
    // A rounded bar: `height` units high, `width` units wide or as wide as its parent allows; an infinite
    // height or width fills that direction.
    static AppShimmer *box(double height, std::optional<double> width = std::nullopt, double borderRadius = 8,
                           QWidget *parent = nullptr);

    void setShape(QWidget *shape); // keeps the running sweep
    QVariantAnimation *animation() const { return m_anim; }
    // The sweep's value v (0..1) as shown now.
    double value() const;
    QColor baseColor() const;
    QColor highlightColor() const;
    // The colour the sweep gives the point `p` (pixels, in this widget) at value `v`.
    QColor colorAt(QPointF p, double v) const;
    int maskBuilds() const { return m_maskBuilds; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct BoxShape {
        double height;
        std::optional<double> width;
        double radius;
    };
    AppShimmerTheme m_look;
    QPointer<QWidget> m_shape;
    std::optional<BoxShape> m_box;
    QVariantAnimation *m_anim;
    QImage m_mask;
    int m_maskBuilds = 0;
    void buildMask();
    QLinearGradient gradientAt(double v) const;
};
