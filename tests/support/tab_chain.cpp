#include "tests/support/tab_chain.h"

#include "app/shared/widgets/typography/app_icon.h"

#include <QAccessible>
#include <QApplication>
#include <QAccessibleInterface>
#include <QMap>
#include <QMetaEnum>
#include <QSet>
#include <QWidget>

#include <algorithm>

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

namespace {

bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

QString describeNode(QAccessibleInterface *node)
{
    QString where;
    if (auto *w = qobject_cast<QWidget *>(node->object()))
        where = describeTabStop(w);
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(node->role())),
             node->text(QAccessible::Name), where);
}

// A name with no letter and no digit in it: a picture (an emoji, a symbol), read aloud as a string of symbols.
bool isOnlySymbols(const QString &name)
{
    return !name.isEmpty() && std::none_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

struct TreeWalk {
    QSet<QString> iconCodes;
    QStringList offButtons;
    QStringList faults;
    QMap<QString, QStringList> byGroup; // "group|name|description" -> the controls

    // `named`: the names of the parts around `node` that are no control (a control may hold its own caption).
    void visit(QAccessibleInterface *node, const QString &group, int depth, QStringList named = {})
    {
        if (!node || !node->isValid() || depth > 64 || node->state().invisible)
            return;
        if (auto *w = qobject_cast<QWidget *>(node->object()); w && !w->isVisible())
            return;
        const QAccessible::Role role = node->role();
        const QString name = node->text(QAccessible::Name).trimmed();
        if (role == QAccessible::Button) {
            const QAccessibleActionInterface *actions = node->actionInterface();
            const bool presses = actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
            if (offButtons.contains(name)) {
                if (!node->state().disabled)
                    faults << QStringLiteral("a button that is off reads as on: ") + describeNode(node);
            } else if (!presses) {
                faults << QStringLiteral("a button that does nothing: ") + describeNode(node);
            } else if (node->state().disabled) {
                faults << QStringLiteral("a button that reads as off but takes a press: ") + describeNode(node);
            }
        }
        if (role == QAccessible::StaticText && isOnlySymbols(name))
            faults << QStringLiteral("a decoration read as text: ") + describeNode(node);
        if (!name.isEmpty() && named.contains(name))
            faults << QStringLiteral("one name heard twice, inside a part of that name: ") + describeNode(node);
        if (node->state().focused) {
            auto *w = qobject_cast<QWidget *>(node->object());
            if (w && w != QApplication::focusWidget())
                faults << QStringLiteral("a part that reports a focus it does not have: ") + describeNode(node);
        }
        if (role == QAccessible::CheckBox && !node->state().disabled) {
            const QAccessibleActionInterface *actions = node->actionInterface();
            if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::toggleAction()))
                faults << QStringLiteral("a switch that cannot be toggled: ") + describeNode(node);
        }
        if (!name.isEmpty() && iconCodes.contains(name))
            faults << QStringLiteral("named by an icon's code: ") + describeNode(node);
        if (isControl(role) && !name.isEmpty())
            byGroup[group + QLatin1Char('|') + name + QLatin1Char('|') + node->text(QAccessible::Description)]
                << describeNode(node);
        const QString inner = !isControl(role) && !name.isEmpty() ? group + QLatin1Char('/') + name : group;
        // A dialog is named by its title, as windows are; that title inside it is no second reading.
        const bool titled = role == QAccessible::Dialog || role == QAccessible::Window || role == QAccessible::AlertMessage;
        if (!isControl(role) && !titled && !name.isEmpty())
            named << name;
        for (int i = 0; i < node->childCount(); ++i)
            visit(node->child(i), inner, depth + 1, named);
    }
};

} // namespace

QStringList accessibleTreeFaults(QWidget *root, const QStringList &offButtons)
{
    TreeWalk walk;
    walk.offButtons = offButtons;
    for (const AppIcon *icon : root->findChildren<AppIcon *>())
        walk.iconCodes << icon->name();
    walk.visit(QAccessible::queryAccessibleInterface(root), QString(), 0);
    for (auto it = walk.byGroup.cbegin(); it != walk.byGroup.cend(); ++it)
        if (it.value().size() > 1)
            walk.faults << QStringLiteral("one name twice in one group: ") + it.value().join(QStringLiteral("; "));
    return walk.faults;
}
