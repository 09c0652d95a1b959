#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>

// The Profile tab until the profile arrives: its title, and the drawer's menu button at small-tablet widths.
class ProfileTabPlaceholder : public ScaledWidget {
    Q_OBJECT
public:
    explicit ProfileTabPlaceholder(std::function<void()> openDrawer, QWidget *parent = nullptr);
    QWidget *menuButton() const { return m_menu; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_menu = nullptr;
    QWidget *m_title;
};
