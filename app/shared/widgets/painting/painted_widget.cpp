/*
 * Wraps a paint callback as a widget, calling it on each paint event with antialiasing on;
 * `filled` is the single-colour case.
 */
#include "app/shared/widgets/painting/painted_widget.h"

#include <QPainter>

PaintedWidget::PaintedWidget(Paint paint, QWidget *parent) : ScaledWidget(parent), m_paint(std::move(paint)) {}

PaintedWidget *PaintedWidget::filled(QColor colour, QWidget *parent)
{
    return new PaintedWidget([colour](QPainter &p, const PaintedWidget &self) { p.fillRect(self.rect(), colour); }, parent);
}

void PaintedWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    m_paint(p, *this);
}
