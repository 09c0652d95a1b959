#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>

class QPainter;

// A widget that is only a picture: `paint` draws it, antialiased, over the widget's rect, with the widget at hand
// for its rect and scale.
class PaintedWidget : public ScaledWidget {
public:
    using Paint = std::function<void(QPainter &painter, const PaintedWidget &self)>;

    explicit PaintedWidget(Paint paint, QWidget *parent = nullptr);

    // A widget filled with one colour.
    static PaintedWidget *filled(QColor colour, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Paint m_paint;
};
