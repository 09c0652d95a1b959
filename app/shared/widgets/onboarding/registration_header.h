#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>

class AppHeaderButton;
class AppText;

// The bar over a registration step: a back button at the left (faded and inert without a back action) and
// the title centred, within the content width.
class RegistrationHeader : public ScaledWidget {
    Q_OBJECT
public:
    RegistrationHeader(const QString &title, std::function<void()> onBack, QWidget *parent = nullptr);

    AppHeaderButton *backButton() const { return m_back; }
    AppText *titleView() const { return m_title; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void scaleChanged() override;

private:
    AppHeaderButton *m_back;
    AppText *m_title;
    void placeChildren() override;
};
