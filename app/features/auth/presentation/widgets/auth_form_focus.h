#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Where an auth form's keyboard focus goes: to its first stop the first time the form is shown; away from the
// fields while a submit runs; back to the field it left when the submit failed.
class AuthFormFocus : public QObject {
public:
    // `firstStop` is asked at the first show (it may be none: then nothing takes the focus).
    AuthFormFocus(QWidget *form, std::function<QWidget *()> firstStop);

    void releaseForSubmit();
    void restoreAfterFailure();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<QWidget *()> m_firstStop;
    QPointer<QWidget> m_before;
    bool m_shownOnce = false;
};
