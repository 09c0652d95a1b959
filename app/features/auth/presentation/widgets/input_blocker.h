#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// While blocking, the widget and everything in it take no mouse, wheel or key input (busy screens). The
// focus stays where it is, so it is still there when the work ends.
class InputBlocker : public QObject {
    Q_OBJECT
public:
    explicit InputBlocker(QWidget *content);
    ~InputBlocker() override;
    void setBlocking(bool blocking);
    bool isBlocking() const { return m_blocking; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_content;
    bool m_blocking = false;
};
