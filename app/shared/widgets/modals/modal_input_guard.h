#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps keyboard input inside `front` while it is shown over `host`: key events and focus aimed at other
// widgets of `host` are taken back to `front`, and Tab cycles within `front`.
class ModalInputGuard : public QObject {
    Q_OBJECT
public:
    ModalInputGuard(QWidget *host, QWidget *front, QObject *parent = nullptr);
    ~ModalInputGuard() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_front;
    bool isBehind(const QWidget *w) const;
    void focusFront(bool forward, Qt::FocusReason reason);
};
