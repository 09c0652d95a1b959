#include "app/shared/widgets/layout/desktop_scale.h"

#include "app/shared/widgets/layout/responsive_layout.h"
#include "app/shared/widgets/layout/scale_context.h"

#include <algorithm>
#include <cmath>

DesktopScale::DesktopScale(QWidget *parent) : QWidget(parent)
{
    ScaleContext::setFactor(this, 1.0);
}

double DesktopScale::scaleFor(QSizeF logicalSize)
{
    const double a = logicalSize.width() / designWidth;
    const double b = logicalSize.height() / designHeight;
    // std::min keeps the first operand on NaN; the floating-point rule here is that NaN wins.
    const double m = (std::isnan(a) || std::isnan(b)) ? std::nan("") : std::min(a, b);
    if (std::isnan(m))
        return maxScale; // NaN orders above every number, so the clamp yields the upper bound
    return std::clamp(m, minScale, maxScale);
}

void DesktopScale::setChild(QWidget *child)
{
    if (m_child == child)
        return;
    if (m_child)
        m_child->deleteLater();
    m_child = child;
    if (m_child) {
        m_child->setParent(this);
        m_child->show();
        ScaleContext::broadcast(m_child);
    }
    relayout();
}

double DesktopScale::scaleFactor() const { return ScaleContext::factorOf(this); }

QSizeF DesktopScale::designSize() const
{
    const double s = scaleFactor();
    return QSizeF(width() / s, height() / s);
}

void DesktopScale::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void DesktopScale::relayout()
{
    const double s = scaleFor(QSizeF(size()));
    const bool scaleMoved = s != scaleFactor();
    if (scaleMoved)
        setProperty("vzScaleFactor", s);
    // The child is laid out in (w / s) × (h / s) design units, which at scale s fill the window exactly.
    if (m_child)
        m_child->setGeometry(rect());
    const int widthClass = static_cast<int>(ResponsiveLayout::slotForWidth(designSize().width()));
    if (scaleMoved || widthClass != m_widthClass) {
        m_widthClass = widthClass;
        ScaleContext::broadcast(this);
    }
    if (scaleMoved)
        emit scaleFactorChanged(s);
}
