#pragma once

#include <QEasingCurve>
#include <QPointF>

// The named cubic curves, built as exact cubic Béziers (Qt's own curves of similar names differ).
class AppCurves {
public:
    static QEasingCurve cubic(double x1, double y1, double x2, double y2)
    {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
        return c;
    }
    static QEasingCurve easeIn() { return cubic(0.42, 0, 1, 1); }
    static QEasingCurve easeInOut() { return cubic(0.42, 0, 0.58, 1); }
    static QEasingCurve easeOutCubic() { return cubic(0.215, 0.61, 0.355, 1); }
    static QEasingCurve easeOutBack() { return cubic(0.175, 0.885, 0.32, 1.275); }
    // The plain ease-out (0, 0, 0.58, 1).
    static QEasingCurve easeOut() { return cubic(0, 0, 0.58, 1); }
};
