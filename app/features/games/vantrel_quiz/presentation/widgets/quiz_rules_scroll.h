#pragma once

#include "app/shared/widgets/layout/scaled_box.h"

class DecorativeScroll;

// The "KNOWLEDGE SCROLL": the four rules of the weekly quiz on an unrolling parchment.
class QuizRulesScroll : public ScaledBox {
    Q_OBJECT
public:
    explicit QuizRulesScroll(bool tablet, QWidget *parent = nullptr);
    DecorativeScroll *scroll() const { return m_scroll; }

private:
    DecorativeScroll *m_scroll;
};
