#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

class QVariantAnimation;

// The page dimmed with the countdown's number in its middle, for the live games and the solo runs. Each new
// number pops in (0.3 to 1.0 in 400 ms, elastic) and fades out over 300 ms from 600 ms after it appeared. It
// takes every tap that lands on it, so nothing under it can be answered before the count ends.
class CountdownLayer : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int kPopMs = 400;
    static constexpr int kFadeStartMs = 600;
    static constexpr int kFadeMs = 300;

    // What the caller decides: the number's size in design units and its font (empty: the theme's).
    struct Look {
        double numberSize = 100;
        QString fontFamily;
    };

    explicit CountdownLayer(QWidget *parent = nullptr);

    // A new number pops in; the same number again while shown changes nothing.
    void setValue(int value);
    void setLook(Look look);
    const Look &look() const { return m_look; }
    int value() const { return m_value; }
    // Milliseconds since the number appeared.
    QVariantAnimation *animation() const { return m_animation; }
    // The number's scale and opacity `ms` after it appeared.
    static double popScale(double ms);
    static double popOpacity(double ms);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Look m_look;
    int m_value = 3;
    QVariantAnimation *m_animation;
};
