#include "app/shared/widgets/buttons/pressable_accessible.h"

#include "app/shared/widgets/accessibility/kit_accessibility.h"
#include "app/shared/widgets/accessibility/modal_cover.h"
#include "app/shared/widgets/typography/app_text.h"

#include <QMetaMethod>
#include <QWidget>

#include <algorithm>

namespace {
// The kit's tappable controls: they mark themselves with tappableProperty().
QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    // A surface that only looks pressable (a card that does nothing) is told with a role of its own.
    if (widget && widget->property(PressableAccessible::tappableProperty()).isValid() && !KitAccessibility::hasRole(widget))
        return new PressableAccessible(widget);
    return nullptr;
}
} // namespace

PressableAccessible::PressableAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Button) {}

const char *PressableAccessible::selectedProperty() { return "vzSelected"; }
const char *PressableAccessible::tappableProperty() { return "vzTappable"; }
const char *PressableAccessible::surfaceProperty() { return "vzSurface"; }

void PressableAccessible::roleChanged(QWidget *widget)
{
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.disabled = true;
    changed.focusable = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

bool PressableAccessible::isSurface() const
{
    return widget()->property(surfaceProperty()).toBool() && !widget()->property(tappableProperty()).toBool();
}

bool PressableAccessible::holdsControls() const
{
    const QList<QWidget *> inside = widget()->findChildren<QWidget *>();
    return std::any_of(inside.begin(), inside.end(), [this](const QWidget *w) {
        return w->isVisibleTo(widget())
            && ((w->property(tappableProperty()).isValid() && !w->property(surfaceProperty()).toBool())
                || (w->focusPolicy() & Qt::TabFocus));
    });
}

bool PressableAccessible::isLeaf() const { return isSurface() && !holdsControls(); }

QAccessible::Role PressableAccessible::role() const
{
    if (!isSurface())
        return QAccessible::Button;
    return holdsControls() ? QAccessible::Grouping : QAccessible::StaticText;
}

int PressableAccessible::childCount() const { return isLeaf() ? 0 : QAccessibleWidget::childCount(); }

QAccessibleInterface *PressableAccessible::child(int index) const
{
    return isLeaf() ? nullptr : QAccessibleWidget::child(index);
}

int PressableAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return isLeaf() ? -1 : QAccessibleWidget::indexOfChild(child);
}

QAccessibleInterface *PressableAccessible::childAt(int x, int y) const
{
    return isLeaf() ? nullptr : QAccessibleWidget::childAt(x, y);
}

void PressableAccessible::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(factory);
}

QString PressableAccessible::text(QAccessible::Text t) const
{
    // A tooltip that only says the name again (an icon button's) describes nothing more.
    if (t == QAccessible::Description)
        return KitAccessibility::description(widget(), text(QAccessible::Name));
    if (t != QAccessible::Name)
        return QAccessibleWidget::text(t);
    if (!widget()->accessibleName().isEmpty())
        return widget()->accessibleName();
    // A group is named by the controls it holds, each read on its own.
    if (isSurface() && holdsControls())
        return QString();
    // The visible label: the texts drawn inside the control, in reading order, each as it is read (a letter-spaced
    // caption carries the name it is read by).
    QStringList parts;
    for (const AppText *label : widget()->findChildren<AppText *>()) {
        if (!label->isVisibleTo(widget()))
            continue;
        const QString part = label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

QAccessible::State PressableAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    // Under an open dialog nothing can be used: it is not shown to a reader either.
    if (ModalCover::isCovered(widget())) {
        s.invisible = true;
        s.focusable = false;
    }
    if (isSurface()) {
        s.focusable = false;
        return s;
    }
    const bool tappable = widget()->property(tappableProperty()).toBool();
    s.disabled = s.disabled || !tappable;
    s.focusable = s.focusable && tappable;
    const QVariant selected = widget()->property(selectedProperty());
    if (selected.isValid()) {
        s.selectable = true;
        s.selected = selected.toBool();
        s.checkable = true;
        s.checked = selected.toBool();
    }
    return s;
}

QStringList PressableAccessible::actionNames() const
{
    // A control switched off (itself or with what holds it) offers no press, as it takes no tap.
    return widget()->property(tappableProperty()).toBool() && widget()->isEnabled() && !ModalCover::isCovered(widget())
               ? QStringList{pressAction()}
               : QStringList{};
}

void PressableAccessible::doAction(const QString &actionName)
{
    // A press from assistive technology is refused under an open dialog, as the dialog's barrier refuses a tap.
    if (actionName != pressAction() || !widget()->property(tappableProperty()).toBool() || !widget()->isEnabled()
        || ModalCover::isCovered(widget()))
        return;
    // The control's own activate(), as a completed tap would call it.
    const QMetaObject *mo = widget()->metaObject();
    const int index = mo->indexOfMethod("activate()");
    if (index >= 0)
        mo->method(index).invoke(widget());
}
