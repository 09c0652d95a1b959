#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <optional>

// A rounded progress bar: a track, a fill of `value` (clamped to 0..1) of its width, and a highlight strip.
class AppLinearProgressBar : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr double cornerRadius = 20;
    static constexpr double smoothing = 0.6;

    AppLinearProgressBar(double value, QColor color, double height, std::optional<QColor> backgroundColor = std::nullopt,
                         QWidget *parent = nullptr);
    void setValue(double value);
    double value() const { return m_value; }
    void setColor(QColor color);
    QColor color() const { return m_color; }
    QColor trackColor() const;
    // The fill's width in pixels at the present width.
    double fillWidth() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_value;
    QColor m_color;
    double m_height;
    std::optional<QColor> m_background;
};
