/*
 * Gathers a window's tab stops in focus-chain order and reports, as widget paths, the stops with
 * no accessible name and the stops that read out alike.
 */
#include "tests/support/accessible_tree_check.h"
#include "tests/support/tab_chain.h"

#include "tests/support/accessible_tree_check.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QMap>
#include <QWidget>

namespace {

bool isTabStop(QWidget *w, QWidget *window)
{
    // Only visible, enabled widgets of this same window that take Tab focus themselves, not
    // through a focus proxy, count.
    return w->window() == window && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible()
           && w->isEnabled();
}

} // namespace

QList<QWidget *> tabStops(QWidget *window, const QWidget *scope)
{
    QList<QWidget *> stops;
    // The focus chain is circular, so the walk ends when it comes back to the window. A null scope
    // keeps every stop; otherwise only the scope and its descendants are kept.
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (isTabStop(w, window) && (!scope || w == scope || scope->isAncestorOf(w)))
            stops << w;
    }
    return stops;
}

QStringList sameNamedTabStops(QWidget *window, const QWidget *scope)
{
    QMap<QString, QList<QWidget *>> byReading;
    for (QWidget *w : tabStops(window, scope)) {
        const QWidget *group = w->parentWidget();
        // The nearest ancestor below the window with an accessible name sets the group, so two
        // "Delete" buttons in differently named cards get different keys.
        while (group && group != window && group->accessibleName().isEmpty())
            group = group->parentWidget();
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        const QString description = iface ? iface->text(QAccessible::Description) : QString();
        const QString groupName = group && group != window ? group->accessibleName() : QString();
        byReading[groupName + QLatin1Char('|') + accessibleNameOf(w) + QLatin1Char('|') + description] << w;
    }
    QStringList same;
    for (auto it = byReading.cbegin(); it != byReading.cend(); ++it) {
        // Only keys shared by two or more stops are reported, in QMap key order.
        if (it.value().size() < 2)
            continue;
        QStringList where;
        for (const QWidget *w : it.value())
            where << describeWidgetPath(w);
        same << QStringLiteral("\"%1\": %2").arg(it.key(), where.join(QStringLiteral("; ")));
    }
    return same;
}

QStringList unnamedTabStops(QWidget *window, const QWidget *scope)
{
    QStringList unnamed;
    for (QWidget *w : tabStops(window, scope)) {
        if (accessibleNameOf(w).isEmpty())
            unnamed << describeWidgetPath(w);
    }
    return unnamed;
}
