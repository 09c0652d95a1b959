#include "tests/support/tab_chain.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>

namespace {

bool isTabStop(QWidget *w, QWidget *window)
{
    return w->window() == window && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible()
           && w->isEnabled();
}

QString describeTabStop(const QWidget *w)
{
    QStringList path;
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        QString part = QString::fromLatin1(p->metaObject()->className());
        if (!p->objectName().isEmpty())
            part += QLatin1Char('#') + p->objectName();
        path.prepend(part);
        if (path.size() == 4)
            break;
    }
    return path.join(QStringLiteral(" > "));
}

} // namespace

QList<QWidget *> tabStops(QWidget *window)
{
    QList<QWidget *> stops;
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (isTabStop(w, window))
            stops << w;
    }
    return stops;
}

QString accessibleNameOf(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

QStringList unnamedTabStops(QWidget *window)
{
    QStringList unnamed;
    for (QWidget *w : tabStops(window)) {
        if (accessibleNameOf(w).isEmpty())
            unnamed << describeTabStop(w);
    }
    return unnamed;
}
