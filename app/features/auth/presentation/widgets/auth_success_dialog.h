#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>

class AuthPrimaryButton;

// The end of a registration: "Successful!" over a confetti band, and "Continue", which closes the dialog and
// runs the continue action. It cannot be dismissed otherwise.
class AuthSuccessDialog : public ScaledWidget {
    Q_OBJECT
public:
    explicit AuthSuccessDialog(std::function<void()> onContinue, QWidget *parent = nullptr);
    AuthPrimaryButton *continueButton() const { return m_continue; }
    QRect cardRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *m_card;
    AuthPrimaryButton *m_continue;
    void placeChildren() override;
};

// Shows the dialog on the root navigator at once (no transition), as a route a back action cannot close.
void showAuthSuccessModal(QWidget *context, std::function<void()> onContinue);
