#include "app/core/theme/focus_styles.h"

#include "app/core/theme/app_colors.h"
#include "app/core/theme/theme_scope.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

namespace {
const char *const focusVisibleProperty = "vzFocusVisible";

void setFocusVisible(QWidget *widget, bool visible)
{
    if (!widget || widget->property(focusVisibleProperty).toBool() == visible)
        return;
    widget->setProperty(focusVisibleProperty, visible);
    widget->update();
}

// Marks each widget's focus as visible or not from where it came.
class FocusSourceTracker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn: {
            auto *widget = qobject_cast<QWidget *>(watched);
            switch (static_cast<QFocusEvent *>(event)->reason()) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason:
                // Qt also moves the focus "by Tab" when the focused widget goes away (a page replaced after a
                // click): only a learner using the keyboard sees a ring then.
                setFocusVisible(widget, m_keyboardInUse);
                break;
            case Qt::ActiveWindowFocusReason:
            case Qt::PopupFocusReason:
                break; // focus coming back keeps the look it had
            default:
                setFocusVisible(widget, false);
                break;
            }
            break;
        }
        case QEvent::ShortcutOverride:
            // Comes before its key press, which a filter installed earlier (a modal's Tab handling) may take.
            m_keyboardInUse = true;
            break;
        case QEvent::KeyPress:
            m_keyboardInUse = true;
            setFocusVisible(QApplication::focusWidget(), true);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
            m_keyboardInUse = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool m_keyboardInUse = false;
};
} // namespace

void FocusStyles::trackFocusSources()
{
    static QPointer<FocusSourceTracker> tracker;
    if (tracker || !QCoreApplication::instance())
        return;
    tracker = new FocusSourceTracker(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(tracker);
}

bool FocusStyles::isFocusVisible(const QWidget *widget)
{
    trackFocusSources();
    return widget && widget->hasFocus() && widget->property(focusVisibleProperty).toBool();
}

std::optional<FocusRingSide> FocusStyles::ring(const QWidget *widget)
{
    if (!isFocusVisible(widget))
        return std::nullopt;
    return FocusRingSide{2.0, ThemeScope::of(widget).colorScheme.onSurface};
}

std::optional<QColor> FocusStyles::overlay(const QWidget *widget)
{
    if (!isFocusVisible(widget))
        return std::nullopt;
    return AppColors::withOpacity(ThemeScope::of(widget).colorScheme.primary, 0.2);
}
