#pragma once

#include "app/shared/widgets/buttons/app_pressed_container.h"

class AppIcon;

// A white square icon button on a grey edge (the header's back button, a refresh button). Sizes follow
// the window class: icon 28 : 20, radius 20 : 16, depth 4 : 3, padding 16 : 12.
class AppHeaderButton : public AppPressedContainer {
    Q_OBJECT
public:
    static QColor edgeColor() { return QColor::fromRgba(0xFFD7DBE0); }

    AppHeaderButton(const QString &icon, std::function<void()> action, QColor color, QWidget *parent = nullptr);
    AppIcon *icon() const { return m_icon; }

protected:
    void scaleChanged() override;

private:
    AppIcon *m_icon;
};
