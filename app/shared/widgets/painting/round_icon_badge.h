#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QColor>
#include <QString>

// A round badge tinted with `tint` around a symbol drawn in it; sizes are design units.
class RoundIconBadge : public ScaledWidget {
public:
    RoundIconBadge(QString icon, QColor tint, double size, double iconSize, double tintOpacity);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    QColor m_tint;
    double m_size;
    double m_iconSize;
    double m_tintOpacity;
};
