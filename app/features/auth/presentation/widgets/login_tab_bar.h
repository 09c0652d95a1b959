#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <functional>

class PressableWidget;

// The Personal and School tabs on a light grey strip; the selected one is a white block with a black label.
class LoginTabBar : public ScaledWidget {
    Q_OBJECT
public:
    explicit LoginTabBar(std::function<void(int)> onTap, QWidget *parent = nullptr);
    void setCurrent(int index);
    int current() const { return m_current; }
    PressableWidget *tab(int index) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void placeChildren() override;

private:
    QList<PressableWidget *> m_tabs;
    int m_current = 0;
};
