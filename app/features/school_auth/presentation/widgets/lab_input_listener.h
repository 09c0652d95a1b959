#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

// Reports the pupil's input to the idle guard: every key press anywhere in the application, and every
// press, wheel or touch start inside its child. Mere pointer movement does not count. It watches as an
// application event filter and never consumes an event.
class LabInputListener : public QWidget {
    Q_OBJECT
public:
    LabInputListener(QWidget *child, std::function<void()> recordInput, QWidget *parent = nullptr);
    ~LabInputListener() override;
    QWidget *child() const { return m_child; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_child;
    std::function<void()> m_recordInput;
};
