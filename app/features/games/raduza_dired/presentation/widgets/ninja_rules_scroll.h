#pragma once

#include "app/shared/widgets/layout/scaled_widget.h"

class DecorativeScroll;

// The rules of the game on a parchment scroll that unrolls over 1200 ms.
class NinjaRulesScroll : public ScaledWidget {
    Q_OBJECT
public:
    explicit NinjaRulesScroll(bool tablet, QWidget *parent = nullptr);

    DecorativeScroll *scroll() const { return m_scroll; }

private:
    DecorativeScroll *m_scroll;
};
