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

// The words of a reading, in order, without case or punctuation.
QStringList wordsOfReading(const QString &text)
{
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) {
            word += c.toLower();
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

// Whether `part` reads, word for word, inside `whole`.
bool readsWithin(const QStringList &part, const QStringList &whole)
{
    if (part.isEmpty() || part.size() > whole.size())
        return false;
    for (qsizetype i = 0; i + part.size() <= whole.size(); ++i)
        if (std::equal(part.begin(), part.end(), whole.begin() + i))
            return true;
    return false;
}

// What was read last in one reading context (a dialog, or the root), and where it is drawn.
struct LastReading {
    QString what;
    QRect where;
};

struct TreeWalk {
    QSet<QString> iconCodes;
    QStringList offButtons;
    QStringList faults;
    QMap<QString, QStringList> byGroup; // "dialog|name|description" -> the controls
    QMap<QString, LastReading> lastRead; // dialog -> what it read last

    // The readings around a node: `named` holds the names of the parts around it that are no control, `dialog` tells
    // the nearest dialog around it (its reading context) apart, `dialogName` is its name, `inDialog` whether there is one.
    struct Around {
        QString dialog;
        QString dialogName;
        bool inDialog = false;
        QStringList named;
    };

    // Text and controls are read in the order they are drawn: top to bottom within a column.
    void checkOrder(QAccessibleInterface *node, const Around &around, const QString &name)
    {
        const QRect where = node->rect();
        if (where.isEmpty())
            return;
        const auto last = lastRead.constFind(around.dialog);
        if (last != lastRead.cend()) {
            const QRect &before = last->where;
            const bool above = where.bottom() < before.top();
            const bool sameColumn = where.left() <= before.right() && before.left() <= where.right();
            if (above && sameColumn)
                faults << QStringLiteral("read after \"%1\" though drawn above it: ").arg(last->what) + describeNode(node);
        }
        lastRead[around.dialog] = LastReading{name, where};
    }

    void visit(QAccessibleInterface *node, int depth, Around around)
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
        if (isOnlySymbols(name))
            faults << QStringLiteral("a decoration read as text: ") + describeNode(node);
        // A dialog's confirm button often repeats its title ("Sign Out" in "Sign Out"): a control of its own, not
        // the title read again.
        const bool titleControl = isControl(role) && around.inDialog && name == around.dialogName;
        if (!name.isEmpty() && around.named.contains(name) && !titleControl)
            faults << QStringLiteral("one name heard twice, inside a part of that name: ") + describeNode(node);
        if (role == QAccessible::StaticText && !name.isEmpty()) {
            const QStringList words = wordsOfReading(name);
            for (const QString &outer : around.named) {
                const QStringList outerWords = wordsOfReading(outer);
                // A dialog's body may well contain its title's words and says more: only a text that its title
                // already reads is heard twice.
                const bool bodyOfTitle = around.inDialog && outer == around.dialogName && !readsWithin(words, outerWords);
                if (outer != name && !bodyOfTitle && (readsWithin(words, outerWords) || readsWithin(outerWords, words)))
                    faults << QStringLiteral("a text read again after \"%1\" around it: ").arg(outer) + describeNode(node);
            }
        }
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
        if (role == QAccessible::Dialog) {
            if (name.isEmpty())
                faults << QStringLiteral("a dialog with no name: ") + describeNode(node);
            if (around.inDialog)
                faults << QStringLiteral("a dialog inside the dialog \"%1\": ").arg(around.dialogName) + describeNode(node);
            around.dialog = QString::number(reinterpret_cast<quintptr>(node->object()));
            around.dialogName = name;
            around.inDialog = true;
        }
        const bool control = isControl(role);
        // Controls read alike when one reading context offers them with one name and one description.
        if (control && !name.isEmpty())
            byGroup[around.dialog + QLatin1Char('|') + name + QLatin1Char('|') + node->text(QAccessible::Description)]
                << describeNode(node);
        if (control || (role == QAccessible::StaticText && !name.isEmpty()))
            checkOrder(node, around, name);
        // A window is named by its title bar, not by a reading of its own.
        if (!control && role != QAccessible::Window && !name.isEmpty())
            around.named << name;
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            // A control is read as one: its own captions and order are its name.
            if (control && child && !isControl(child->role())) {
                visitInsideControl(child, depth + 1, around);
                continue;
            }
            visit(child, depth + 1, around);
        }
    }

    // The parts inside a control: read as its name, so neither ordered nor grouped apart, but still checked for
    // names heard twice and decorations.
    void visitInsideControl(QAccessibleInterface *node, int depth, const Around &around)
    {
        if (!node || !node->isValid() || depth > 64 || node->state().invisible)
            return;
        if (auto *w = qobject_cast<QWidget *>(node->object()); w && !w->isVisible())
            return;
        const QString name = node->text(QAccessible::Name).trimmed();
        if (isOnlySymbols(name))
            faults << QStringLiteral("a decoration read as text: ") + describeNode(node);
        if (!name.isEmpty() && iconCodes.contains(name))
            faults << QStringLiteral("named by an icon's code: ") + describeNode(node);
        if (node->role() == QAccessible::Dialog)
            faults << QStringLiteral("a dialog inside a control: ") + describeNode(node);
        for (int i = 0; i < node->childCount(); ++i)
            visitInsideControl(node->child(i), depth + 1, around);
    }
};

} // namespace

QStringList accessibleTreeFaults(QWidget *root, const QStringList &offButtons)
{
    TreeWalk walk;
    walk.offButtons = offButtons;
    for (const AppIcon *icon : root->findChildren<AppIcon *>())
        walk.iconCodes << icon->name();
    walk.visit(QAccessible::queryAccessibleInterface(root), 0, {});
    for (auto it = walk.byGroup.cbegin(); it != walk.byGroup.cend(); ++it)
        if (it.value().size() > 1)
            walk.faults << QStringLiteral("alike controls that cannot be told apart: ") + it.value().join(QStringLiteral("; "));
    return walk.faults;
}
