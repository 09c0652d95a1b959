/*
 * Watches every event in the application through an event filter installed at construction and
 * removed at destruction. Each qualifying input calls the supplied callback. Key presses count
 * wherever they land. Pointer, wheel and touch starts count only inside this widget's subtree.
 */
#include "app/features/school_auth/presentation/widgets/lab_input_listener.h"

#include "app/features/school_auth/presentation/widgets/child_filling_layout.h"

#include <QApplication>
#include <QEvent>

LabInputListener::LabInputListener(QWidget *child, std::function<void()> recordInput, QWidget *parent)
    : QWidget(parent), m_child(child), m_recordInput(std::move(recordInput))
{
    fillWithChild(this, child);
    qApp->installEventFilter(this);
}

LabInputListener::~LabInputListener()
{
    // Skipped when the application object is already gone at shutdown.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool LabInputListener::eventFilter(QObject *watched, QEvent *event)
{
    bool counts = false;
    switch (event->type()) {
    case QEvent::KeyPress:
        // Keys reach the focused widget wherever it is; count each press once, at its first receiver.
        counts = watched->isWidgetType();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::Gesture:
    case QEvent::NativeGesture:
        if (auto *widget = qobject_cast<QWidget *>(watched))
            counts = widget == this || isAncestorOf(widget);
        break;
    default:
        break;
    }
    if (counts && m_recordInput)
        m_recordInput();
    // false lets every event continue to its target unchanged.
    return false;
}
