#include "tests/support/accessible_tree_check.h"

#include "app/shared/widgets/typography/app_icon.h"

#include <QAccessible>
#include <QApplication>
#include <QAccessibleInterface>
#include <QMap>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>

#include <algorithm>

QString describeWidgetPath(const QWidget *w)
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

QString accessibleNameOf(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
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
        where = describeWidgetPath(w);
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

// Tags in a reading: rich text read aloud as its markup.
bool hasMarkup(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("<\\s*/?\\s*[A-Za-z][A-Za-z0-9]*(\\s[^<>]*)?/?>"));
    return tag.match(text).hasMatch();
}

// A description that says only what the part's state already says.
bool onlyStateWords(const QStringList &words)
{
    static const QSet<QString> stateWords{QStringLiteral("disabled"), QStringLiteral("enabled"),
                                          QStringLiteral("dimmed"),   QStringLiteral("unavailable"),
                                          QStringLiteral("checked"),  QStringLiteral("unchecked"),
                                          QStringLiteral("selected"), QStringLiteral("focused"),
                                          QStringLiteral("pressed"),  QStringLiteral("busy")};
    return !words.isEmpty() && std::all_of(words.begin(), words.end(), [](const QString &w) { return stateWords.contains(w); });
}

// What was read last in one reading context (a dialog, or the root), and where it is drawn.
struct LastReading {
    QString what;
    QRect where;
};

struct TreeWalk {
    QSet<QString> iconCodes;
    QSet<const QWidget *> readsDigits; // widgets read with a number in their name (a clock's time)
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

    // What a part's name and description say beyond the part itself: markup, the name again, its state again.
    void checkReadings(QAccessibleInterface *node, const QString &name)
    {
        const QString description = node->text(QAccessible::Description).trimmed();
        if (hasMarkup(name) || hasMarkup(description))
            faults << QStringLiteral("markup read aloud (\"%1\"): ").arg(hasMarkup(name) ? name : description) + describeNode(node);
        if (description.isEmpty())
            return;
        const QStringList words = wordsOfReading(description);
        if (!name.isEmpty() && readsWithin(words, wordsOfReading(name)))
            faults << QStringLiteral("a description that repeats the name (\"%1\"): ").arg(description) + describeNode(node);
        else if (onlyStateWords(words))
            faults << QStringLiteral("a description that repeats the state (\"%1\"): ").arg(description) + describeNode(node);
    }

    void noteTime(QAccessibleInterface *node, const QString &name)
    {
        if (auto *w = qobject_cast<QWidget *>(node->object());
            w && std::any_of(name.begin(), name.end(), [](QChar c) { return c.isDigit(); }))
            readsDigits << w;
    }

    // Text and controls are read in the order they are drawn: top to bottom within a column, left to right within a row.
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
            // Side by side, the left one is read first (a question beside its answers).
            const bool left = where.right() < before.left();
            const bool sameRow = where.top() <= before.bottom() && before.top() <= where.bottom();
            if (left && sameRow)
                faults << QStringLiteral("read after \"%1\" though drawn left of it: ").arg(last->what) + describeNode(node);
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
        checkReadings(node, name);
        noteTime(node, name);
        if (role == QAccessible::Animation && name.isEmpty())
            faults << QStringLiteral("an animation with no name: ") + describeNode(node);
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
        // A named part with nothing inside (a question drawn by hand, a picture) is read in order as a text is.
        const bool namedLeaf = !name.isEmpty() && role != QAccessible::Window && node->childCount() == 0;
        if (control || (role == QAccessible::StaticText && !name.isEmpty()) || namedLeaf)
            checkOrder(node, around, name);
        // A window is named by its title bar, not by a reading of its own.
        if (!control && role != QAccessible::Window && !name.isEmpty())
            around.named << name;
        QString previousSibling;
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            // Parts side by side are heard one after the other: a picture named as its caption is heard twice.
            if (!control && isHeard(child)) {
                const QString childName = child->text(QAccessible::Name).trimmed();
                if (!childName.isEmpty() && childName.compare(previousSibling, Qt::CaseInsensitive) == 0)
                    faults << QStringLiteral("two parts side by side that say the same: ") + describeNode(child);
                if (!childName.isEmpty())
                    previousSibling = childName;
            }
            // A control is read as one: its own captions and order are its name.
            if (control && child && !isControl(child->role())) {
                visitInsideControl(child, depth + 1, around);
                continue;
            }
            visit(child, depth + 1, around);
        }
    }

    static bool isHeard(QAccessibleInterface *node)
    {
        if (!node || !node->isValid() || node->state().invisible)
            return false;
        auto *w = qobject_cast<QWidget *>(node->object());
        return !w || w->isVisible();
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
        checkReadings(node, name);
        noteTime(node, name);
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
    // A clock the page shows is read with its time, by itself, by a part inside it or by the part that holds it.
    for (const QWidget *clock : root->findChildren<QWidget *>()) {
        if (!clock->objectName().contains(QStringLiteral("clock"), Qt::CaseInsensitive) || !clock->isVisible())
            continue;
        const bool read = std::any_of(walk.readsDigits.cbegin(), walk.readsDigits.cend(), [clock](const QWidget *w) {
            return w == clock || clock->isAncestorOf(w) || w == clock->parentWidget();
        });
        if (!read)
            walk.faults << QStringLiteral("a clock that is not read with its time: ") + describeWidgetPath(clock);
    }
    for (auto it = walk.byGroup.cbegin(); it != walk.byGroup.cend(); ++it)
        if (it.value().size() > 1)
            walk.faults << QStringLiteral("alike controls that cannot be told apart: ") + it.value().join(QStringLiteral("; "));
    return walk.faults;
}
