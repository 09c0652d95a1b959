#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Enter in a form: moves the focus to the next field, and in the last field runs `submit` (which makes the
// same enabled check as a click on the primary button).
class EnterKeyChain : public QObject {
    Q_OBJECT
public:
    EnterKeyChain(QList<QWidget *> editors, std::function<void()> submit, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPointer<QWidget>> m_editors;
    std::function<void()> m_submit;
};
