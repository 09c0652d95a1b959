#pragma once

#include "app/shared/widgets/forms/form_control_themes.h"
#include "app/shared/widgets/layout/scaled_widget.h"

// The "or" between a form and the provider sign-in button: a line, the word, a line.
class AuthDivider : public ScaledWidget {
    Q_OBJECT
public:
    explicit AuthDivider(QWidget *parent = nullptr, AuthDividerTheme look = AuthDividerTheme());
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AuthDividerTheme m_look;
    QFont labelFont() const;
};
