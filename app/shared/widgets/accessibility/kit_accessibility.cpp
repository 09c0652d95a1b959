#include "app/shared/widgets/accessibility/kit_accessibility.h"

#include "app/shared/widgets/accessibility/modal_cover.h"
#include "app/shared/widgets/buttons/pressable_accessible.h"

#include <QAccessibleWidget>
#include <QMetaMethod>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVariant>
#include <QWidget>

namespace {
constexpr const char *roleProperty = "vzA11yRole";
constexpr const char *checkedProperty = "vzA11yChecked";
constexpr const char *hiddenProperty = "vzA11yHidden";
constexpr const char *readFirstProperty = "vzA11yReadFirst";

class KitAccessibleWidget : public QAccessibleWidget {
public:
    explicit KitAccessibleWidget(QWidget *w)
        : QAccessibleWidget(w, static_cast<QAccessible::Role>(w->property(roleProperty).toInt()))
    {
    }
    // Read each time: a widget may change what it is read as after it was first asked.
    QAccessible::Role role() const override { return static_cast<QAccessible::Role>(widget()->property(roleProperty).toInt()); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return KitAccessibility::description(widget(), text(QAccessible::Name));
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const QVariant checked = widget()->property(checkedProperty);
        if (checked.isValid()) {
            s.checkable = true;
            s.checked = checked.toBool();
        }
        if (widget()->property(hiddenProperty).toBool())
            s.invisible = true;
        // A dialog's barrier holds the keyboard only so that Escape reaches it: no place a reader moves to.
        if (widget()->property(ModalCover::barrierProperty()).toBool())
            s.focusable = false;
        // Under an open dialog nothing can be used: it is not shown to a reader either.
        if (ModalCover::isCovered(widget())) {
            s.invisible = true;
            s.focusable = false;
        }
        // A frame that hands its focus on (a field's panel) is not where the focus is: its proxy reports it.
        if (widget()->focusProxy()) {
            s.focused = false;
            s.focusable = false;
        }
        return s;
    }
    // A kit control that takes taps (a switch) is pressed, or toggled, as a tap would.
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (tappable()) {
            names.prepend(pressAction());
            if (widget()->property(checkedProperty).isValid())
                names.prepend(toggleAction());
        }
        return names;
    }
    void doAction(const QString &actionName) override
    {
        if ((actionName == pressAction() || actionName == toggleAction()) && tappable()) {
            const QMetaObject *mo = widget()->metaObject();
            if (const int index = mo->indexOfMethod("activate()"); index >= 0)
                mo->method(index).invoke(widget());
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

    // Children in stacking order, save those read first (see KitAccessibility::readFirst).
    int childCount() const override { return int(readingOrder().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> order = readingOrder();
        return index >= 0 && index < order.size() ? QAccessible::queryAccessibleInterface(order.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(readingOrder().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }

private:
    QList<QWidget *> readingOrder() const
    {
        QList<QWidget *> first, rest;
        for (QObject *o : widget()->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (!w || w->isWindow())
                continue;
            (w->property(readFirstProperty).toBool() ? first : rest) << w;
        }
        return first + rest;
    }
    // Under an open dialog a press is refused, as the dialog's barrier refuses a tap.
    bool tappable() const
    {
        return widget()->isEnabled() && widget()->property(PressableAccessible::tappableProperty()).toBool()
               && !ModalCover::isCovered(widget());
    }
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *w = qobject_cast<QWidget *>(object);
    if (w && w->property(roleProperty).isValid())
        return new KitAccessibleWidget(w);
    return nullptr;
}

void ensureFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void notify(QWidget *widget)
{
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent ev(widget, changed);
    QAccessible::updateAccessibility(&ev);
}

// Sets the role once; a description Qt made for the widget before (a generic one) is dropped so that the
// next query builds ours.
void adoptRole(QWidget *widget, QAccessible::Role role)
{
    ensureFactory();
    const bool first = !widget->property(roleProperty).isValid();
    widget->setProperty(roleProperty, static_cast<int>(role));
    if (!first)
        return;
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        iface && !dynamic_cast<KitAccessibleWidget *>(iface))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}
} // namespace

bool KitAccessibility::hasRole(const QWidget *widget) { return widget && widget->property(roleProperty).isValid(); }

void KitAccessibility::setRole(QWidget *widget, QAccessible::Role role) { adoptRole(widget, role); }

void KitAccessibility::setChecked(QWidget *widget, bool checked)
{
    if (!widget->property(roleProperty).isValid())
        adoptRole(widget, QAccessible::CheckBox);
    widget->setProperty(checkedProperty, checked);
    notify(widget);
}

void KitAccessibility::hide(QWidget *widget)
{
    if (!widget->property(roleProperty).isValid())
        adoptRole(widget, QAccessible::StaticText);
    widget->setProperty(hiddenProperty, true);
}

void KitAccessibility::readFirst(QWidget *first)
{
    QWidget *parent = first->parentWidget();
    if (!parent)
        return;
    first->setProperty(readFirstProperty, true);
    if (!parent->property(roleProperty).isValid())
        adoptRole(parent, QAccessible::Client);
}

QString KitAccessibility::description(const QWidget *widget, const QString &name)
{
    if (!widget->accessibleDescription().isEmpty())
        return widget->accessibleDescription();
    QString tip = widget->toolTip();
    if (Qt::mightBeRichText(tip))
        tip = QTextDocumentFragment::fromHtml(tip).toPlainText();
    tip = tip.simplified();
    return name.contains(tip, Qt::CaseInsensitive) ? QString() : tip;
}

bool KitAccessibility::isHidden(const QWidget *widget) { return widget && widget->property(hiddenProperty).toBool(); }
