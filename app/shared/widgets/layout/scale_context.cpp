/*
 * Keeps each widget's factor as a dynamic property and multiplies the factors up the parent chain.
 * setFactor stores one, and broadcast applies StandardWidgetScale and sends the scale event across
 * the subtree.
 */
#include "app/shared/widgets/layout/scale_context.h"
#include "app/core/utils/dynamic_property.h"

#include "app/shared/widgets/layout/standard_widget_scale.h"

#include <QCoreApplication>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace {
constexpr const char *factorProperty = "vzScaleFactor";
}

double ScaleContext::factorOf(const QWidget *widget)
{
    bool ok = false;
    const double f = dynamicProperty(widget, factorProperty).toDouble(&ok);
    // A missing, non-numeric, infinite, zero or negative factor counts as 1, so it never zeroes
    // the product.
    return ok && std::isfinite(f) && f > 0 ? f : 1.0;
}

double ScaleContext::scaleOf(const QWidget *widget)
{
    double s = 1.0;
    for (const QWidget *w = widget; w; w = w->parentWidget())
        s *= factorOf(w);
    return s;
}

void ScaleContext::setFactor(QWidget *widget, double factor)
{
    if (!widget)
        return;
    widget->setProperty(factorProperty, factor);
    broadcast(widget);
}

QEvent::Type ScaleContext::eventType()
{
    // Registered once, on first use, and shared by every later call.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void ScaleContext::broadcast(QWidget *root)
{
    if (!root)
        return;
    QEvent ev(eventType());
    StandardWidgetScale::apply(root);
    QCoreApplication::sendEvent(root, &ev);
    // The root goes first; findChildren then covers every descendant, not just direct children.
    for (QWidget *w : root->findChildren<QWidget *>()) {
        QEvent childEv(eventType());
        StandardWidgetScale::apply(w);
        QCoreApplication::sendEvent(w, &childEv);
    }
}

int ScaleContext::px(const QWidget *widget, double design)
{
    return static_cast<int>(std::lround(design * scaleOf(widget)));
}
