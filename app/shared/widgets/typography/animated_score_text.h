#pragma once

#include "app/shared/widgets/typography/app_text.h"

class QVariantAnimation;

// An integer that counts to each new value in 400 ms on a linear curve, always showing whole numbers.
class AnimatedScoreText : public AppText {
    Q_OBJECT
public:
    AnimatedScoreText(int value, double fontSize, QColor color = Qt::white, QWidget *parent = nullptr);

    void setValue(int value);
    int value() const { return m_value; }
    int shownValue() const { return m_shown; }
    QVariantAnimation *animation() const { return m_anim; }

private:
    int m_value;
    int m_shown;
    QVariantAnimation *m_anim;
    void showNumber(int v); // not "show": that would hide QWidget::show
};
