#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

class QVariantAnimation;

// The quiz timer: a clock symbol and minutes:seconds, every digit in a cell as wide as the widest digit so the
// text stands still while it counts. Red and tinted while time is low; the look changes over 400 ms.
class QuizTimerChip : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr int lookChangeMs = 400;

    explicit QuizTimerChip(int secondsLeft, bool lowTime, bool tablet, QWidget *parent = nullptr);

    // Whole minutes and the remaining seconds, two digits each at least: 245 → "04:05", 3600 → "60:00".
    static QString text(int secondsLeft);

    void setSecondsLeft(int seconds);
    void setLowTime(bool low);
    void setTablet(bool tablet);
    QString shownText() const { return text(m_seconds); }
    bool isLowTime() const { return m_low; }
    // The chip's colours as they show now (they blend into the low-time look).
    QColor foreground() const;
    QColor fill() const;
    QColor edge() const;
    QVariantAnimation *animation() const { return m_anim; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void scaleChanged() override;

private:
    int m_seconds;
    bool m_low;
    bool m_tablet;
    double m_amount;
    QVariantAnimation *m_anim;
    QFont font() const;
    double digitCell(const QFont &font) const;
    double textWidth() const;
};
