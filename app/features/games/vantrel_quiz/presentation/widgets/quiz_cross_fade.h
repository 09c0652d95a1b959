#pragma once

#include "app/shared/widgets/animations/cross_fade.h"

// The question's cross-fade: a new child fades in over 280 ms (ease-out) while a snapshot of the old one fades
// out (ease-in). Used for the question text and for a prompt with its picture.
class QuizCrossFade : public CrossFade {
    Q_OBJECT
public:
    static constexpr int durationMs = 280;

    explicit QuizCrossFade(QWidget *child = nullptr, QWidget *parent = nullptr);
};
