#pragma once

#include "app/shared/widgets/animations/clock_animation.h"
#include "app/shared/widgets/layout/scaled_widget.h"

// The problem text, centred in the rounded face at its heaviest, shrunk to fit its space (never grown). It fades
// in and slides down into place when first shown. An empty text takes no space.
class MathsQuestionDisplay : public ScaledWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds fadeTime{300};
    static constexpr std::chrono::milliseconds slideTime{400};

    MathsQuestionDisplay(const QString &questionText, MotionClock motion, QWidget *parent = nullptr);

    QString questionText() const { return m_text; }
    bool isMultiLine() const { return m_text.contains(QLatin1Char('\n')); }
    // Design size of the text (36 or 28 for two or more lines; 80 and 56 on a tablet) and its line height
    // factor (1.3 for more lines, else the font's own).
    double designFontSize() const;
    double lineHeightFactor() const { return isMultiLine() ? 1.3 : 0; }
    // The pixel font size as drawn in the present space (after the shrink to fit).
    double fittedPixelSize() const;
    // Entry motion at the present time: opacity 0..1 and the offset above the resting place (pixels).
    double entryOpacity() const;
    double entryOffset() const;
    ClockAnimation *animation() const { return m_entry; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void scaleChanged() override;

private:
    QString m_text;
    ClockAnimation *m_entry;
    QSizeF naturalSize(double pixelSize) const;
    double lineHeight(const QFont &font) const;
};
