#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

class QVariantAnimation;

// The page dimmed with the countdown's number in its middle, for the live games and the solo runs. Each new
// number pops in (0.3 to 1.0 in 400 ms, elastic) and fades out over 300 ms from 600 ms after it appeared.
class CountdownLayer : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int kPopMs = 400;
    static constexpr int kFadeStartMs = 600;
    static constexpr int kFadeMs = 300;

    explicit CountdownLayer(QWidget *parent = nullptr);

    void setValue(int value);
    // The number's size in design units (100 by default).
    void setNumberSize(double size) { m_numberSize = size; update(); }
    int value() const { return m_value; }
    // Milliseconds since the number appeared.
    QVariantAnimation *animation() const { return m_animation; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_value = 3;
    double m_numberSize = 100;
    QVariantAnimation *m_animation;
};
