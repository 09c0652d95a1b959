#pragma once

#include "app/shared/widgets/buttons/pressable_widget.h"

// The round grey close button (X) of the maths panels.
class MathsCloseButton : public PressableWidget {
    Q_OBJECT
public:
    explicit MathsCloseButton(double size = 36, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void scaleChanged() override;

private:
    double m_size;
};
