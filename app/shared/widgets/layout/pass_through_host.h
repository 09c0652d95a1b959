#pragma once

#include <QPointer>
#include <QWidget>

// A root wrapper that shows exactly one child, filling it; wrappers with effects of their own derive from it.
class PassThroughHost : public QWidget {
    Q_OBJECT
public:
    explicit PassThroughHost(QWidget *child = nullptr, QWidget *parent = nullptr);
    QWidget *child() const { return m_child; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_child;
};
