#pragma once

#include "app/shared/widgets/buttons/pressable_widget.h"

#include <QColor>

// A round button that shows one icon and nothing else (a close "×", an edit pencil): its circle filled with
// the look's ground when it has one, a shade over it while pressed, and while hovered when the look asks for
// it; the accessible name says what it does.
class RoundIconButton : public PressableWidget {
    Q_OBJECT
public:
    struct Look {
        double diameter = 32; // design units
        double iconSize = 24; // design units
        QColor ink;
        QColor shade;
        QColor ground{}; // none: the circle shows what lies under it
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
