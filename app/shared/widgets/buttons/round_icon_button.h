#pragma once

#include "app/shared/widgets/buttons/pressable_widget.h"

#include <QColor>

// A round button that shows one icon and nothing else (a close "×"): a shade over its circle while pressed,
// and while hovered when its look asks for it; the accessible name says what it does.
class RoundIconButton : public PressableWidget {
    Q_OBJECT
public:
    struct Look {
        double diameter = 32; // design units
        double iconSize = 24; // design units
        QColor ink;
        QColor shade;
        bool shadeOnHover = false;
    };

    RoundIconButton(const QString &icon, const QString &accessibleName, Look look, std::function<void()> onTap = {},
                    QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    Look m_look;
};
