#pragma once

#include "app/shared/widgets/modals/modal_container.h"

#include <functional>

class AppButton;
class AppText;

// The classroom guards' dialog card: one message and one filled button. Escape does what the button does.
class LabNoticeCard : public ModalContainer {
    Q_OBJECT
public:
    LabNoticeCard(const QString &message, const QString &buttonLabel, std::function<void()> onButton, QWidget *parent = nullptr);

    void setMessage(const QString &message);
    QString message() const;
    AppText *messageText() const { return m_message; }
    AppButton *button() const { return m_button; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    AppText *m_message;
    AppButton *m_button;
    std::function<void()> m_onButton;
};
