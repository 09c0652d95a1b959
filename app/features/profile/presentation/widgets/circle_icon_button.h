#pragma once

#include "app/shared/widgets/buttons/pressable_widget.h"

#include <QColor>

// A round icon-only button (the profile card's edit button, the editor's avatar badge); its accessible name
// says what it does.
class CircleIconButton : public PressableWidget {
    Q_OBJECT
public:
    CircleIconButton(const QString &icon, const QString &accessibleName, double diameter, QColor ground, QColor iconColor,
                     std::function<void()> onTap, QWidget *parent = nullptr);
    QString icon() const { return m_icon; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    double m_diameter;
    QColor m_ground, m_iconColor;
};
