#include "app/shared/widgets/layout/fit_to_height.h"

#include "app/shared/widgets/layout/hosted_child.h"
#include "app/shared/widgets/layout/scale_context.h"

#include <QEvent>

#include <cmath>

FitToHeight::FitToHeight(QWidget *child, QWidget *parent) : ScaledWidget(parent)
{
    ScaleContext::setFactor(this, 1.0);
    setChild(child);
}

void FitToHeight::setChild(QWidget *child)
{
    HostedChild::replace(this, m_child, child);
    placeChildren();
}

double FitToHeight::fitFactor() const { return ScaleContext::factorOf(this); }

int FitToHeight::childHeightAt(int width) const
{
    if (!m_child)
        return 0;
    if (m_child->hasHeightForWidth())
        return m_child->heightForWidth(width);
    return m_child->sizeHint().height();
}

QSize FitToHeight::sizeHint() const
{
    if (!m_child)
        return {};
    const double f = fitFactor();
    const QSize hint = m_child->sizeHint();
    return QSize(qRound(hint.width() / f), qRound(hint.height() / f));
}

void FitToHeight::placeChildren()
{
    if (!m_child || m_inLayout || width() <= 0)
        return;
    m_inLayout = true;
    const int availW = width();
    const int availH = height();
    double f = fitFactor();
    // Natural height at the outer scale, derived from the layout at the present factor.
    double natural = childHeightAt(qRound(availW * f)) / f;
    double next = natural > availH && natural > 0 ? availH / natural : 1.0;
    if (std::abs(next - f) > 1e-4) {
        ScaleContext::setFactor(this, next);
        f = next;
        natural = childHeightAt(qRound(availW * f)) / f;
    }
    const int w = qRound(availW * f);
    const int h = qMin(availH, qRound(natural * f));
    m_child->setGeometry((availW - w) / 2, 0, w, h);
    m_inLayout = false;
}

void FitToHeight::scaleChanged()
{
    ScaledWidget::scaleChanged();
    placeChildren();
}

bool FitToHeight::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_child && event->type() == QEvent::LayoutRequest)
        placeChildren();
    return ScaledWidget::eventFilter(watched, event);
}
