#pragma once

#include <QPointer>
#include <QSizeF>
#include <QWidget>

// Draws its child as if the window had the 1366 × 768 design size: the factor s = scaleFor(window size)
// is published to the subtree, so the child and everything below see size / s design units.
class DesktopScale : public QWidget {
    Q_OBJECT
public:
    static constexpr double designWidth = 1366;
    static constexpr double designHeight = 768;
    static constexpr double minScale = 0.85;
    static constexpr double maxScale = 1.4;

    explicit DesktopScale(QWidget *parent = nullptr);

    // clamp(min(w / 1366, h / 768), 0.85, 1.4); a NaN operand makes the minimum NaN and the clamp a bound.
    static double scaleFor(QSizeF logicalSize);

    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }
    double scaleFactor() const;
    // The window size the subtree sees, in design units.
    QSizeF designSize() const;

signals:
    void scaleFactorChanged(double factor);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_child;
    int m_widthClass = -1;
    void relayout();
};
