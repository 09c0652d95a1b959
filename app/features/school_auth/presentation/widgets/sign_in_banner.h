#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

class AppText;

// A sentence in the error colour above the sign-in button, announced to screen readers when it changes.
class SignInBanner : public ScaledWidget {
    Q_OBJECT
public:
    explicit SignInBanner(QWidget *parent = nullptr);
    // Shows `text`, or hides the banner for none.
    void setText(const std::optional<QString> &text);
    QString text() const;
    AppText *textView() const { return m_text; }

private:
    AppText *m_text;
};
