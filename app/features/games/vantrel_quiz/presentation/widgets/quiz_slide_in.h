#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// The share of the options' entrance animation during which option `index` (from 0) moves: it starts at
// min(0.12 × index, 0.7) and ends at min(start + 0.55, 1); options past the sixth move with the sixth.
struct QuizSlideInterval {
    double begin = 0;
    double end = 1;
    bool operator==(const QuizSlideInterval &) const = default;
};
QuizSlideInterval quizOptionSlideInterval(int index);
// How far option `index` still stands to the right at animation value t (0 to 1), as a share of its width:
// 0.35 at or before its interval, easing out (cubic) to 0 at its end.
double quizOptionSlideOffset(int index, double t);

// Holds one option and draws it shifted and faded as the entrance animation says.
class QuizSlideInSlot : public ScaledWidget {
    Q_OBJECT
public:
    QuizSlideInSlot(QWidget *child, int index, QWidget *parent = nullptr);
    void setAnimationValue(double t);
    QWidget *child() const { return m_child; }
    int index() const { return m_index; }
    double offsetShare() const { return m_offset; }
    double opacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:

private:
    QPointer<QWidget> m_child;
    int m_index;
    double m_offset = 0;
    QGraphicsOpacityEffect *m_effect;
    void placeChildren() override;
};

// The one 550 ms entrance animation of a question's options: options are wrapped in slots, and `restart` runs the
// animation again from its start (a new question).
class QuizSlideIn : public QObject {
    Q_OBJECT
public:
    static constexpr int durationMs = 550;

    explicit QuizSlideIn(QObject *parent = nullptr);
    // Wraps `option`, the `index`-th of the question, in a slot that follows the animation.
    QuizSlideInSlot *wrap(QWidget *option, int index);
    // Forgets the slots given so far (the question's options were replaced).
    void clear();
    void restart();
    QVariantAnimation *animation() const { return m_anim; }
    double value() const { return m_value; }

private:
    QVariantAnimation *m_anim;
    QList<QPointer<QuizSlideInSlot>> m_slots;
    double m_value = 1;
    void apply();
};
