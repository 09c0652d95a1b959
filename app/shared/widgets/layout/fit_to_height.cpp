#include "app/shared/widgets/layout/fit_to_height.h"

#include "app/shared/widgets/layout/hosted_child.h"
#include "app/shared/widgets/layout/scale_context.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace {

// Enough for every factor one available size can swing between; the oldest goes first.
constexpr qsizetype fitToHeightMaxSteps = 16;

} // namespace

FitToHeight::FitToHeight(QWidget *child, QWidget *parent) : ScaledWidget(parent)
{
    ScaleContext::setFactor(this, 1.0);
    setChild(child);
}

void FitToHeight::setChild(QWidget *child)
{
    HostedChild::replace(this, m_child, child);
    followLayoutRequests(m_child);
    m_steps.clear();
    m_rescales = 0;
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

bool FitToHeight::sameFactor(double a, double b) const
{
    // Factors whose drawings differ by less than a pixel of the available height are one factor: the child's
    // height, rounded at each factor, moves the factor worked out from it by about that much.
    return std::abs(a - b) <= std::max(1e-4, 1.0 / std::max(1, height()));
}

double FitToHeight::settledFactor(double current, double next)
{
    const auto stepAt = [this](double factor) {
        return std::find_if(m_steps.begin(), m_steps.end(), [this, factor](const Step &s) { return sameFactor(s.factor, factor); });
    };
    // The child asking for another factor than it did at this one before has changed its content: the factors
    // tried for the old content tell nothing about the new.
    if (auto known = stepAt(current); known != m_steps.end()) {
        if (sameFactor(known->next, next))
            m_steps.erase(known);
        else
            m_steps.clear();
    }
    if (m_steps.size() >= fitToHeightMaxSteps)
        m_steps.removeFirst();
    m_steps.push_back(Step{current, next});
    if (sameFactor(next, current))
        return current;
    // Follow the factors tried before from `next`: when they lead back here, the factor swings round a loop,
    // and the smallest factor of the loop is the one at which the child fits.
    double smallest = std::min(current, next);
    double at = next;
    for (qsizetype i = 0; i < m_steps.size(); ++i) {
        const auto step = stepAt(at);
        if (step == m_steps.end())
            return next;
        at = step->next;
        if (sameFactor(at, current))
            return smallest;
        smallest = std::min(smallest, at);
    }
    return next;
}

void FitToHeight::applyFactor(double factor)
{
    ScaleContext::setFactor(this, factor);
    ++m_rescales;
}

void FitToHeight::placeChildren()
{
    // A widget not given its box yet has a default one: a factor worked out for it would be a wrong start.
    if (!m_child || m_inLayout || width() <= 0 || !testAttribute(Qt::WA_Resized))
        return;
    m_inLayout = true;
    const int availW = width();
    const int availH = height();
    double f = fitFactor();
    // The steps hold for one available size at one outer scale. A new size starts again from the natural size:
    // at a small factor, texts that keep a least size make the child look taller than it is, and the factor
    // worked out from there would stay small.
    const double outerScale = parentWidget() ? ScaleContext::scaleOf(parentWidget()) : 1.0;
    if (size() != m_stepsSize || outerScale != m_stepsScale) {
        m_steps.clear();
        m_stepsSize = size();
        m_stepsScale = outerScale;
        if (f != 1.0) {
            applyFactor(1.0);
            f = 1.0;
        }
    }
    // Natural height at the outer scale, derived from the layout at the present factor; a few steps at once, so
    // the child is drawn at its settled factor without waiting for a layout pass per step.
    double natural = childHeightAt(qRound(availW * f)) / f;
    for (int step = 0; step < 8; ++step) {
        const double wanted = natural > availH && natural > 0 ? availH / natural : 1.0;
        const double next = settledFactor(f, wanted);
        if (sameFactor(next, f))
            break;
        applyFactor(next);
        f = next;
        natural = childHeightAt(qRound(availW * f)) / f;
    }
    const int w = qRound(availW * f);
    const int h = qMin(availH, qRound(natural * f));
    m_child->setGeometry((availW - w) / 2, 0, w, h);
    m_inLayout = false;
}
