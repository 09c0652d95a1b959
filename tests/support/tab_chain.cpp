#include "tests/support/tab_chain.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QMap>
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

QList<QWidget *> tabStops(QWidget *window, const QWidget *scope)
{
    QList<QWidget *> stops;
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (isTabStop(w, window) && (!scope || w == scope || scope->isAncestorOf(w)))
            stops << w;
    }
    return stops;
}

QString accessibleNameOf(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

QStringList sameNamedTabStops(QWidget *window, const QWidget *scope)
{
    QMap<QString, QList<QWidget *>> byReading;
    for (QWidget *w : tabStops(window, scope)) {
        const QWidget *group = w->parentWidget();
        while (group && group != window && group->accessibleName().isEmpty())
            group = group->parentWidget();
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        const QString description = iface ? iface->text(QAccessible::Description) : QString();
        const QString groupName = group && group != window ? group->accessibleName() : QString();
        byReading[groupName + QLatin1Char('|') + accessibleNameOf(w) + QLatin1Char('|') + description] << w;
    }
    QStringList same;
    for (auto it = byReading.cbegin(); it != byReading.cend(); ++it) {
        if (it.value().size() < 2)
            continue;
        QStringList where;
        for (const QWidget *w : it.value())
            where << describeTabStop(w);
        same << QStringLiteral("\"%1\": %2").arg(it.key(), where.join(QStringLiteral("; ")));
    }
    return same;
}

QStringList unnamedTabStops(QWidget *window, const QWidget *scope)
{
    QStringList unnamed;
    for (QWidget *w : tabStops(window, scope)) {
        if (accessibleNameOf(w).isEmpty())
            unnamed << describeTabStop(w);
    }
    return unnamed;
}
